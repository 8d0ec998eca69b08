// SPDX-License-Identifier: GPL-3.0-or-later
#include "systementry.h"

#include "programlauncher.h"
#include "startmenuupdate.h"
#include "utils.h"

#include <QHash>
#include <QStringList>

#include <iterator>

namespace {

// Untranslated literals for one action. QT_TRANSLATE_NOOP only marks them for extraction in the
// context "SystemEntry"; the translation happens in name() and description() with the class's
// tr(), which looks in the same context, so the two must stay equal.
struct ActionText
{
    // A nested pair because QT_TRANSLATE_NOOP3 expands to a braced {text, disambiguation}, which
    // initializes it as a whole. Entries without a disambiguation write the braces and nullptr
    // themselves.
    struct
    {
        const char *source;
        const char *disambiguation;
    } label;
    const char *description;
    // Not unique per row of the table: the update variants repeat "reboot" and "shutdown", so an
    // id cannot be turned back into one action.
    const char *id;
    const char *iconName;
    const char *group;
};

// Indexed by SystemEntry::Action - 1.
const ActionText Texts[] = {
    {{QT_TRANSLATE_NOOP("SystemEntry", "Lock session"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Lock current session"), "lock-screen", "system-lock-screen-symbolic",
        "Session"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "New session in window"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Start a session as another user in the current window"), "newsessionwindow",
        "system-login-window-symbolic", "Session"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "New session"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Switch to new user saving the current session"), "newsessionconsole",
        "system-login-symbolic", "Session"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Log out"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Log out of the current session"), "logout", "system-log-out-symbolic",
        "Session"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Schedule"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Customize shutdown, reboot or block time"), "schedule",
        "system-schedule-symbolic", "Session"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Account settings"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Change account settings"), "usersettings", "system-user-settings-symbolic",
        "Session"},
    {QT_TRANSLATE_NOOP3("SystemEntry", "Sleep", "Sleep"),
        QT_TRANSLATE_NOOP("SystemEntry", "Suspend system, power connection required"), "suspend",
        "system-suspend-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Hibernation"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Shut down with quick return to work"), "hibernate",
        "system-suspend-hibernate-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Reboot"), nullptr}, QT_TRANSLATE_NOOP("SystemEntry", "Restart computer"),
        "reboot", "system-reboot-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Shut down"), nullptr}, QT_TRANSLATE_NOOP("SystemEntry", "Turn off computer"),
        "shutdown", "system-shutdown-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Reboot and update"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Restart computer and update"), "reboot",
        "system-reboot-updates-activated-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Shut down and update"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Turn off the computer and update the next time you start it"), "shutdown",
        "system-shutdown-updates-activated-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Reboot and update"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Restart computer and update"), "reboot",
        "system-reboot-updates-available-symbolic", "System"},
    {{QT_TRANSLATE_NOOP("SystemEntry", "Shut down and update"), nullptr},
        QT_TRANSLATE_NOOP("SystemEntry", "Turn off the computer and update the next time you start it"), "shutdown",
        "system-shutdown-updates-available-symbolic", "System"},
};

// Action values start at 1, so LockSession (1) reads row 0 and ShutDownUpdateAvailable (14) reads
// row 13. A value outside the table, such as 0 or 15, gives nullptr, which the accessors turn into
// an empty string. A new action needs its row at the same place in the table as in the enum.
const ActionText *textsOf(SystemEntry::Action action)
{
    const int index = int(action) - 1;
    return index >= 0 && index < int(std::size(Texts)) ? &Texts[index] : nullptr;
}

// The window manager's command for a word; empty for an unknown word.
QString wmCommand(const QString &word)
{
    // The words and the commands are shifted against each other: "suspend" gives KIVOWM_STANDBY,
    // while "hibernate" gives KIVOWM_SUSPEND. ProgramLauncher's fallbacks read them the same way,
    // as the login manager's Suspend and Hibernate, so pairing them by their names would make
    // Sleep hibernate.
    static const QHash<QString, QString> commands{
        {QStringLiteral("lock"), QStringLiteral("KIVOWM_LOCK")},
        {QStringLiteral("standby"), QStringLiteral("KIVOWM_STANDBY")},
        {QStringLiteral("suspend"), QStringLiteral("KIVOWM_STANDBY")},
        {QStringLiteral("hibernate"), QStringLiteral("KIVOWM_SUSPEND")},
        {QStringLiteral("restart"), QStringLiteral("KIVOWM_RESTART")},
        {QStringLiteral("logout"), QStringLiteral("KIVOWM_LOGOUT")},
        {QStringLiteral("reboot"), QStringLiteral("KIVOWM_REBOOT")},
        {QStringLiteral("shutdown"), QStringLiteral("KIVOWM_SHUTDOWN")},
        {QStringLiteral("console"), QStringLiteral("KIVOWM_CHANGE_USER_IN_CONSOLE")},
        {QStringLiteral("window"), QStringLiteral("KIVOWM_CHANGE_USER_IN_WIN")},
        {QStringLiteral("remote"), QStringLiteral("KIVOWM_CHANGE_USER_IN_REMOTE")},
        {QStringLiteral("multiplexed"), QStringLiteral("KIVOWM_CHANGE_USER_IN_MULTIPLEXED")},
    };
    return commands.value(word);
}

// An empty program means that there is nothing to start; canRun() relies on this.
struct Command
{
    QString program;
    QStringList arguments;
};

Command wm(const char *word)
{
    // Exactly one argument, for example "lock" becomes kivo-wmfunc KIVOWM_LOCK. ProgramLauncher
    // takes over for a missing kivo-wmfunc only when the argument count is one.
    return {QStringLiteral("kivo-wmfunc"), {wmCommand(QLatin1String(word))}};
}

// What running an entry starts.
Command commandOf(SystemEntry::Action action)
{
    switch (action) {
    case SystemEntry::LockSession:
        return wm("lock");
    case SystemEntry::NewSessionInWindow:
        // ProgramLauncher has no fallback for this command, so the entry is valid only where
        // kivo-wmfunc is installed.
        return wm("window");
    case SystemEntry::NewSession:
        return wm("console");
    case SystemEntry::LogOut:
        return wm("logout");
    case SystemEntry::Schedule:
        // No fallback exists for the scheduler either: without the program the entry is disabled.
        return {QStringLiteral("kivo-shutdown-scheduler"), {}};
    case SystemEntry::AccountSettings:
        return {QStringLiteral("marel-systemsettings"), {QStringLiteral("marel_kcm_user")}};
    case SystemEntry::Sleep:
        return wm("suspend");
    case SystemEntry::Hibernate:
        return wm("hibernate");
    case SystemEntry::Reboot:
    case SystemEntry::RebootUpdateActivated:
    case SystemEntry::RebootUpdateAvailable:
        // The update variants start the same command as the plain reboot; what differs is the
        // preparation in run().
        return wm("reboot");
    case SystemEntry::ShutDown:
    case SystemEntry::ShutDownUpdateActivated:
    case SystemEntry::ShutDownUpdateAvailable:
        return wm("shutdown");
    }
    // Reached only by a value that is no enumerator. The switch has no default, so that compilers
    // can warn when a new action is left out.
    return Command();
}

// Tests the very command that start() will use, since both take it from commandOf(). Where
// kivo-wmfunc is missing, the check for a power action asks the login manager and blocks until it
// answers or the launcher's timeout of 2000 ms ends.
bool canRun(SystemEntry::Action action)
{
    const Command command = commandOf(action);
    return !command.program.isEmpty() && ProgramLauncher::canStart(command.program, command.arguments);
}

void start(SystemEntry::Action action)
{
    const Command command = commandOf(action);
    Utils::startDetached(command.program, command.arguments);
}

} // namespace

// Validity is determined once here and then kept, so isValid() and run() cost no further lookup;
// only refresh() asks again. The QObject base gets no parent, so the owner has to delete the
// entry.
SystemEntry::SystemEntry(AbstractModel *owner, Action action)
    : AbstractEntry(owner)
    , m_action(action)
    , m_valid(canRun(action))
{ }

SystemEntry::~SystemEntry() = default;

AbstractEntry::EntryType SystemEntry::type() const
{
    return Runnable;
}

bool SystemEntry::isValid() const
{
    return m_valid;
}

QIcon SystemEntry::icon() const
{
    // Loaded once, at the first call, and shared by all entries. It serves both an action without
    // an icon name and a name that the icon theme lacks.
    static const QIcon unknown = QIcon::fromTheme(QStringLiteral("unknown"));
    const QString name = iconName();
    return name.isEmpty() ? unknown : QIcon::fromTheme(name, unknown);
}

QString SystemEntry::name() const
{
    const ActionText *texts = textsOf(m_action);
    // The disambiguation is part of the lookup key: "Sleep" is marked with one, and its
    // translation would not be found without it. For the other labels it is nullptr.
    return texts ? tr(texts->label.source, texts->label.disambiguation) : QString();
}

QString SystemEntry::group() const
{
    const ActionText *texts = textsOf(m_action);
    return texts ? QString::fromLatin1(texts->group) : QString();
}

QString SystemEntry::description() const
{
    const ActionText *texts = textsOf(m_action);
    return texts ? tr(texts->description) : QString();
}

QString SystemEntry::id() const
{
    const ActionText *texts = textsOf(m_action);
    return texts ? QString::fromLatin1(texts->id) : QString();
}

QString SystemEntry::iconName() const
{
    const ActionText *texts = textsOf(m_action);
    return texts ? QString::fromLatin1(texts->iconName) : QString();
}

bool SystemEntry::run(const QString &actionId, const QVariant &argument)
{
    // Goes by the validity stored at construction or at the last refresh(), not by a new check.
    Q_UNUSED(actionId)
    Q_UNUSED(argument)
    if (!m_valid) {
        return false;
    }
    switch (m_action) {
    case Schedule:
        runScheduler();
        break;
    case AccountSettings:
        runUserSettings();
        break;
    case RebootUpdateAvailable:
    case ShutDownUpdateAvailable:
        // Must come before the start, which sets the reboot or shutdown going. The variants for an
        // already activated update skip this step and take the default branch.
        StartMenuUtils::activateAvailableUpdate();
        start(m_action);
        break;
    default:
        start(m_action);
        break;
    }
    // True says that the action was handed on, not that its program started: start() returns no
    // result.
    return true;
}

void SystemEntry::refresh()
{
    const bool valid = canRun(m_action);
    if (m_valid != valid) {
        m_valid = valid;
        // Emitted last and only on a real change: the model answers by rebuilding its rows, which
        // deletes this entry, so no member may be used after it.
        Q_EMIT isValidChanged();
    }
}

void SystemEntry::runScheduler()
{
    // Names its action itself instead of using m_action, so the slot starts the scheduler for
    // whichever entry it is called on.
    start(Schedule);
}

void SystemEntry::runUserSettings()
{
    start(AccountSettings);
}
