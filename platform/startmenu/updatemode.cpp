// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatemode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

// Mirrors two marker files as flags with change signals. The constructor and each directoryChanged
// event run reload(), which aims the watcher, looks for both files and signals only the flags that
// differ.
UpdateMode *UpdateMode::instance()
{
    static QPointer<UpdateMode> s_instance;
    // The QPointer turns null once the application object has deleted the instance, so a later
    // call makes a new one.
    if (!s_instance) {
        s_instance = new UpdateMode(QCoreApplication::instance());
    }
    return s_instance;
}

UpdateMode::UpdateMode(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &UpdateMode::reload);
    reload();
}

void UpdateMode::watchNearestFolder(const QString &dir)
{
    // The updater may make its folder, and those above it, only later: until
    // then the nearest existing one tells when they appear.
    QString path = QDir::cleanPath(QDir(dir).absolutePath());
    // With only "/var/lib" present, "/var/lib/kivo-update" ends up watched as "/var/lib".
    while (!QFileInfo(path).isDir() && path != QLatin1String("/")) {
        path = QFileInfo(path).absolutePath();
    }
    const QStringList watched = m_watcher.directories();
    if (watched != QStringList{path}) {
        if (!watched.isEmpty()) {
            m_watcher.removePaths(watched);
        }
        m_watcher.addPath(path);
    }
}

QString UpdateMode::stateDir()
{
    const QString dir = qEnvironmentVariable("KIVO_UPDATE_STATE_DIR");
    // A variable set to an empty string counts as unset.
    return dir.isEmpty() ? QStringLiteral("/var/lib/kivo-update") : dir;
}

bool UpdateMode::isUpdateAvailable() const
{
    return m_available;
}

bool UpdateMode::isUpdateActive() const
{
    return m_active;
}

QString UpdateMode::icon() const
{
    return m_available ? QStringLiteral("system-software-update") : QString();
}

void UpdateMode::reload()
{
    const QString dir = stateDir();
    // Watching starts before the files are looked up, so a change right after the lookup still
    // brings an event.
    watchNearestFolder(dir);
    const bool available = QFileInfo::exists(dir + QStringLiteral("/available"));
    // An "active" file without "available" does not count as armed.
    const bool active = available && QFileInfo::exists(dir + QStringLiteral("/active"));
    if (available != m_available) {
        // Stored before the signal, so that slots reading the flag get the new value.
        m_available = available;
        Q_EMIT isUpdateAvailableChanged();
    }
    if (active != m_active) {
        m_active = active;
        Q_EMIT isUpdateActiveChanged();
    }
}
