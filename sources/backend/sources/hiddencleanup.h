// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWindow;

/**
 * Runs a clean-up of the process's memory (collecting JavaScript garbage,
 * giving freed heap back) while a window is hidden, never while it shows: a
 * collection then would delay its frames. It runs a while after each hiding,
 * once the work that the hiding started on other threads is done. A showing
 * within that while puts it off; it then runs at the next hiding, behind what
 * the window's own handlers of the hiding queued, so that toggling again and
 * again leaves no more than one cycle's garbage.
 */
class HiddenCleanup : public QObject
{
    Q_OBJECT
public:
    HiddenCleanup(QWindow *window, int delayMs, std::function<void()> cleanUp, QObject *parent = nullptr);

    /** Runs the clean-up after the delay, as after a hiding. */
    void schedule();

private:
    void onVisibleChanged(bool visible);

    QTimer m_timer;
    std::function<void()> m_cleanUp;
    bool m_putOff = false;
};
