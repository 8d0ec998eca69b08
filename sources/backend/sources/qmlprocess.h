// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

/** Starts a program from QML, detached, with an argument list (QML name "Process"). */
class QmlProcess : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    using QObject::QObject;

    QString name() const;
    void setName(const QString &name);

    /** @return whether the program started; false for an empty or unknown name */
    Q_INVOKABLE bool start(const QStringList &arguments);
    Q_INVOKABLE bool start();
    /** Whether start() could start the program, or do its job without it (ProgramLauncher). */
    Q_INVOKABLE bool canStart(const QStringList &arguments) const;

Q_SIGNALS:
    void nameChanged();

private:
    QString m_name;
};
