// SPDX-License-Identifier: GPL-3.0-or-later
#include "user.h"

#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QUrl>

// Reads the user of the effective UID and watches the face icon that exists at construction, so
// that QML learns of a changed picture; without an icon nothing is watched.
User::User(QObject *parent)
    : QObject(parent)
    , m_user(KUser::UseEffectiveUID)
{
    if (!hasFaceIcon()) {
        return;
    }
    const QString path = m_user.faceIconPath();
    m_watcher = new QFileSystemWatcher({path}, this);
    // The URL may well be the same as before; the signal still makes bindings read it again.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this, path] {
        Q_EMIT faceIconUrlChanged();
        // A replaced file drops out of the watch list.
        m_watcher->addPath(path);
    });
}

bool User::hasFaceIcon() const
{
    // A user without a valid account record counts as one without an icon, which sends
    // faceIconUrl() to the default faces.
    return m_user.isValid() && !m_user.faceIconPath().isEmpty();
}

QString User::faceIconUrl() const
{
    if (hasFaceIcon()) {
        return QStringLiteral("file://%1").arg(m_user.faceIconPath());
    }
    // The display manager's default face, else the menu's own.
    const QString path = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("kivo-dm/faces/.default.face.icon"));
    return path.isEmpty() ? QStringLiteral("qrc:/icons/default-face.svg") : QUrl::fromLocalFile(path).toString();
}

QString User::loginName() const
{
    return m_user.loginName();
}
