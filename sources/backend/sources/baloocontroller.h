// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class BalooMonitor;
class ScreenSaverProxy;

/**
 * Polices the file indexer each time the screen saver starts or stops: with
 * idle-time indexing it indexes only while the screen saver runs, and it stops
 * the indexer once the index outgrows the user's size limit, with a
 * notification whose action removes the limit. The indexer runs again only
 * when neither reason holds it.
 */
class BalooController : public QObject
{
    Q_OBJECT
public:
    BalooController(BalooMonitor *monitor, QObject *parent = nullptr);
    ~BalooController() override;

Q_SIGNALS:
    /** The user removed the size limit through the notification. */
    void limitRemoved();

private:
    friend class BalooControllerTest;

    void checkIndexer();
    /** The size of the index file in bytes; 0 without one. */
    static qint64 indexSize();
    void suspendForIdle(bool suspended);
    void resumeForIdle(bool suspended);
    void suspendForLimit(bool suspended);
    void resumeForLimit();
    void showLimitNotification(int limitGb);
    void removeLimit();
    void onNotificationActivated(unsigned int action);
    void onNotificationClosed();

    BalooMonitor *m_monitor;
    ScreenSaverProxy *m_screenSaver;
    bool m_suspendedForIdle = false;
    bool m_suspendedForLimit = false;
    QObject *m_notification = nullptr;
    bool m_mayNotify = true;
};
