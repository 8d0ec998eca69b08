// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractentry.h"

#include <QObject>

/**
 * One session or power action of a SystemModel. Running it starts an outside
 * program: "kivo-wmfunc" with one command, the shutdown scheduler or the
 * account settings. An entry whose action can be done neither by its program
 * nor by a fallback (ProgramLauncher) is not valid: its row shows disabled.
 */
class SystemEntry : public QObject, public AbstractEntry
{
    Q_OBJECT
public:
    enum Action {
        LockSession = 1,
        NewSessionInWindow,
        NewSession,
        LogOut,
        Schedule,
        AccountSettings,
        Sleep,
        Hibernate,
        Reboot,
        ShutDown,
        RebootUpdateActivated,
        ShutDownUpdateActivated,
        RebootUpdateAvailable,
        ShutDownUpdateAvailable,
    };
    Q_ENUM(Action)

    SystemEntry(AbstractModel *owner, Action action);
    ~SystemEntry() override;

    EntryType type() const override;
    bool isValid() const override;
    QIcon icon() const override;
    /** The translated label. */
    QString name() const override;
    /** "Session" or "System". */
    QString group() const override;
    QString description() const override;
    /** The id under which the action is known, the same for the update variants of reboot and shutdown. */
    QString id() const override;
    /** Performs the action whatever the arguments; false when the entry is not valid. */
    bool run(const QString &actionId, const QVariant &argument) override;

    QString iconName() const;

Q_SIGNALS:
    void isValidChanged();

private Q_SLOTS:
    void refresh();
    void runScheduler();
    void runUserSettings();

private:
    const Action m_action;
    bool m_valid = true;
};
