// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatemode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

UpdateMode *UpdateMode::instance()
{
    static QPointer<UpdateMode> s_instance;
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

QString UpdateMode::stateDir()
{
    const QString dir = qEnvironmentVariable("KIVO_UPDATE_STATE_DIR");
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
    if (m_watcher.directories().isEmpty() && QFileInfo(dir).isDir()) {
        m_watcher.addPath(dir);
    }
    const bool available = QFileInfo::exists(dir + QStringLiteral("/available"));
    const bool active = available && QFileInfo::exists(dir + QStringLiteral("/active"));
    if (available != m_available) {
        m_available = available;
        Q_EMIT isUpdateAvailableChanged();
    }
    if (active != m_active) {
        m_active = active;
        Q_EMIT isUpdateActiveChanged();
    }
}
