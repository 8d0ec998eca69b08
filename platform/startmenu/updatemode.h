// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>

/**
 * The state of the system update, as the desktop's updater leaves it in its
 * state folder ("/var/lib/kivo-update", or $KIVO_UPDATE_STATE_DIR): a file
 * "available" while an update is downloaded and ready, a file "active" once the
 * update is armed to be installed at the next reboot or shutdown. The folder is
 * watched, also when the updater makes it later, so both flags follow the updater.
 */
class UpdateMode : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString icon READ icon NOTIFY isUpdateAvailableChanged)
public:
    /** The process' update state; created on first use, owned by the application object. */
    static UpdateMode *instance();

    Q_INVOKABLE bool isUpdateAvailable() const;
    Q_INVOKABLE bool isUpdateActive() const;

    /** Icon of the update variants of the power actions; empty without an update. */
    QString icon() const;

    static QString stateDir();

Q_SIGNALS:
    void isUpdateAvailableChanged();
    void isUpdateActiveChanged();

private:
    explicit UpdateMode(QObject *parent);
    void reload();
    void watchNearestFolder(const QString &dir);

    QFileSystemWatcher m_watcher;
    bool m_available = false;
    bool m_active = false;
};
