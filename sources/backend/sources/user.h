// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KUser>
#include <QObject>

class QFileSystemWatcher;

/** The current user's login name and picture. */
class User : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString faceIconUrl READ faceIconUrl NOTIFY faceIconUrlChanged)
public:
    explicit User(QObject *parent = nullptr);

    /** The user's face icon; without one the display manager's default face, else the menu's own. */
    QString faceIconUrl() const;
    Q_INVOKABLE QString loginName() const;

Q_SIGNALS:
    void faceIconUrlChanged();

private:
    bool hasFaceIcon() const;

    KUser m_user;
    QFileSystemWatcher *m_watcher = nullptr;
};
