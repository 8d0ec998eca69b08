// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

/**
 * A screen saver of the test's own ("org.freedesktop.ScreenSaver" on the
 * session bus). It answers on a thread of its own, since a proxy's interface
 * object asks the service synchronously when it is made.
 */
class TestScreenSaver
{
    friend class TestScreenSaverAdaptor;

public:
    TestScreenSaver();
    ~TestScreenSaver();

    /** Registers the service; it answers GetActive with active. */
    bool start(bool active);
    void stop();
    /** Keeps the service from answering until release(). */
    void hold();
    void release();
    /** Sends ActiveChanged(active), changed or not. */
    bool sendActiveChanged(bool active);
    bool active() const;
    /** How many times Lock was called. */
    int locks() const;

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_object;
    std::atomic<bool> m_active{false};
    std::atomic<int> m_locks{0};
    QSemaphore m_held;
};
