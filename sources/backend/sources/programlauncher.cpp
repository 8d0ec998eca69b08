// SPDX-License-Identifier: GPL-3.0-or-later
#include "programlauncher.h"

#include "kcmoduleitem.h"
#include "kivolibrary.h"
#include "kivologging.h"
#include "programfallbacks.h"
#include "utils.h"

#include <KShell>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <functional>

namespace {

constexpr int ReplyTimeoutMs = 2000;

const QString LoginService = QStringLiteral("org.freedesktop.login1");
const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString DisplayManagerService = QStringLiteral("org.freedesktop.DisplayManager");

bool isInstalled(const QString &program)
{
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    if (!QProcess::startDetached(program, arguments)) {
        qCDebug(LOG_GENERAL) << "Cannot start" << program << arguments;
        return false;
    }
    return true;
}

// What does a missing program's job; an empty one does nothing, which makes the job unavailable.
using Fallback = std::function<bool()>;

Fallback programFallback(const QString &program, const QStringList &arguments)
{
    if (!isInstalled(program)) {
        return Fallback();
    }
    return [program, arguments] { return startProgram(program, arguments); };
}

// A URL, or a local file that is there: KIO would only say that it is not.
bool exists(const QString &target)
{
    const QUrl url = ProgramLauncher::targetUrl(target);
    return url.isValid() && (!url.isLocalFile() || QFileInfo::exists(target));
}

// KIO's jobs and dialogs: their library is loaded when the first of them runs, not with the menu.
template <typename Function, typename... Arguments> Fallback kioFallback(const char *name, Arguments... arguments)
{
    return [name, arguments...] {
        const auto function = reinterpret_cast<Function>(KivoLibrary::symbol("libKivoProgramFallbacks.so", name));
        return function && function(arguments...);
    };
}

// The option that keeps a terminal's window open after the command, for the terminals known to take one.
QString holdOption(const QString &terminal)
{
    const QString name = QFileInfo(QFileInfo(terminal).canonicalFilePath()).fileName();
    if (name == QLatin1String("konsole")) {
        return QStringLiteral("--noclose");
    }
    if (name == QLatin1String("xterm") || name == QLatin1String("uxterm") || name == QLatin1String("lxterm")) {
        return QStringLiteral("-hold");
    }
    return QString();
}

Fallback terminalFallback(const QString &command)
{
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (terminal.isEmpty()) {
        return Fallback();
    }
    return [terminal, command] {
        // The command line is split as a desktop file's Exec is, and runs without a shell.
        KShell::Errors error = KShell::NoError;
        const QStringList words = KShell::splitArgs(command, KShell::NoOptions, &error);
        if (error != KShell::NoError || words.isEmpty()) {
            Utils::reportFailure(ProgramLauncher::tr("Failed to start %1").arg(command));
            return false;
        }
        QStringList arguments;
        const QString hold = holdOption(terminal);
        if (!hold.isEmpty()) {
            arguments << hold;
        }
        arguments << QStringLiteral("-e") << words;
        return startProgram(terminal, arguments);
    };
}

// A service that runs; on the session bus also one that the bus starts on demand. The system bus
// lists services that cannot start where their daemon is missing (logind in a container).
bool onBus(const QDBusConnection &bus, const QString &service)
{
    if (!bus.isConnected()) {
        return false;
    }
    if (bus.interface()->isServiceRegistered(service)) {
        return true;
    }
    if (bus.name() == QDBusConnection::systemBus().name()) {
        return false;
    }
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

// A call that nobody waits for; a refusal (such as the login manager's) is reported once it comes.
Fallback busCall(const QDBusConnection &bus, const QDBusMessage &message)
{
    return [bus, message] {
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), qApp);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [message](QDBusPendingCallWatcher *call) {
            if (call->isError()) {
                Utils::reportFailure(
                    ProgramLauncher::tr("%1 failed: %2")
                        .arg(message.service() + QLatin1Char('.') + message.member(), call->error().message()));
            }
            call->deleteLater();
        });
        return true;
    };
}

QDBusMessage ownSessionCall(const char *method)
{
    return QDBusMessage::createMethodCall(LoginService, QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QLatin1String(method));
}

// "challenge" is allowed too: the login manager asks for the password itself.
bool loginManagerAllows(const QDBusConnection &bus, const char *check)
{
    if (!bus.isConnected()) {
        return false;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(LoginService, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(check));
    const QDBusReply<QString> reply = bus.call(call, QDBus::Block, ReplyTimeoutMs);
    return reply.isValid() && (reply.value() == QLatin1String("yes") || reply.value() == QLatin1String("challenge"));
}

Fallback sessionFallback(const QString &command)
{
    static const struct
    {
        const char *command;
        const char *check;
        const char *method;
    } powerActions[] = {
        {"KIVOWM_STANDBY", "CanSuspend", "Suspend"},
        {"KIVOWM_SUSPEND", "CanHibernate", "Hibernate"},
        {"KIVOWM_REBOOT", "CanReboot", "Reboot"},
        {"KIVOWM_SHUTDOWN", "CanPowerOff", "PowerOff"},
    };
    const QDBusConnection system = QDBusConnection::systemBus();
    for (const auto &action : powerActions) {
        if (command != QLatin1String(action.command)) {
            continue;
        }
        if (!loginManagerAllows(system, action.check)) {
            return Fallback();
        }
        QDBusMessage call = QDBusMessage::createMethodCall(LoginService, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(action.method));
        call << true; // interactive: the login manager may ask for a password
        return busCall(system, call);
    }
    if (command == QLatin1String("KIVOWM_LOCK")) {
        const QDBusConnection session = QDBusConnection::sessionBus();
        if (onBus(session, ScreenSaverService)) {
            return busCall(session,
                QDBusMessage::createMethodCall(
                    ScreenSaverService, QStringLiteral("/ScreenSaver"), ScreenSaverService, QStringLiteral("Lock")));
        }
        // The login manager passes the request on to the session's screen locker.
        return onBus(system, LoginService) ? busCall(system, ownSessionCall("Lock")) : Fallback();
    }
    if (command == QLatin1String("KIVOWM_LOGOUT")) {
        return onBus(system, LoginService) ? busCall(system, ownSessionCall("Terminate")) : Fallback();
    }
    if (command == QLatin1String("KIVOWM_CHANGE_USER_IN_CONSOLE")) {
        // LightDM and SDDM name the seat of the session; the greeter starts a new session there.
        const QString seat = qEnvironmentVariable("XDG_SEAT_PATH");
        if (seat.isEmpty() || !onBus(system, DisplayManagerService)) {
            return Fallback();
        }
        return busCall(system,
            QDBusMessage::createMethodCall(DisplayManagerService, seat,
                QStringLiteral("org.freedesktop.DisplayManager.Seat"), QStringLiteral("SwitchToGreeter")));
    }
    return Fallback();
}

Fallback settingsFallback(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        return programFallback(QStringLiteral("systemsettings"), {});
    }
    // The single-module runner opens any module, also those that the settings application does not
    // list. The programs are looked for first: that is cheaper than looking for the module.
    const QString module = arguments.first();
    Fallback fallback = programFallback(QStringLiteral("kcmshell5"), {module});
    if (!fallback) {
        fallback = programFallback(QStringLiteral("systemsettings"), {module});
    }
    return fallback && arguments.size() == 1 && MDS::KCModuleItem::isInstalled(module) ? fallback : Fallback();
}

Fallback fallbackFor(const QString &program, const QStringList &arguments)
{
    const QString name = QFileInfo(program).fileName();
    const int count = arguments.size();
    const QString option = arguments.value(0);
    if (name == QLatin1String("kivo-open") && count == 2) {
        const QString target = arguments.at(1);
        if (!exists(target)) {
            return Fallback();
        }
        if (option == QLatin1String("-e")) {
            return kioFallback<decltype(&kivoOpenWithDefault)>("kivoOpenWithDefault", target);
        }
        if (option == QLatin1String("-o")) {
            return kioFallback<decltype(&kivoOpenWithChosen)>("kivoOpenWithChosen", target);
        }
    } else if (name == QLatin1String("kivo-props") && count == 2 && option == QLatin1String("-s")) {
        // A settings module's id names no file: KIO has no properties to show for it.
        const QString target = arguments.at(1);
        if (exists(target)) {
            return kioFallback<decltype(&kivoShowProperties)>("kivoShowProperties", ProgramLauncher::targetUrl(target));
        }
    } else if (name == QLatin1String("kivo-fops") && count == 3 && option == QLatin1String("--copy")) {
        const QString source = arguments.at(1);
        const QString directory = arguments.at(2);
        if (exists(source) && QFileInfo(directory).isAbsolute()) {
            return kioFallback<decltype(&kivoCopyInto)>("kivoCopyInto", source, directory);
        }
    } else if (name == QLatin1String("kivo-term") && count == 3 && option == QLatin1String("--noclose")
        && arguments.at(1) == QLatin1String("-e")) {
        return terminalFallback(arguments.at(2));
    } else if (name == QLatin1String("kivo-wmfunc") && count == 1) {
        return sessionFallback(option);
    } else if (name == QLatin1String("marel-systemsettings")) {
        return settingsFallback(arguments);
    } else if (name == QLatin1String("kivo-menuedit")) {
        // KDE's editor edits the desktop's XDG menu, from which the menu directory is built.
        return programFallback(QStringLiteral("kmenuedit"), {});
    }
    return Fallback();
}

} // namespace

QUrl ProgramLauncher::targetUrl(const QString &target)
{
    if (target.startsWith(QLatin1Char('/'))) {
        return QUrl::fromLocalFile(target);
    }
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

ProgramLauncher::Way ProgramLauncher::choose(const QString &program, const QStringList &arguments)
{
    if (isInstalled(program)) {
        return Way::Program;
    }
    return fallbackFor(program, arguments) ? Way::Fallback : Way::Unavailable;
}

bool ProgramLauncher::canStart(const QString &program, const QStringList &arguments)
{
    return choose(program, arguments) != Way::Unavailable;
}

bool ProgramLauncher::start(const QString &program, const QStringList &arguments)
{
    if (isInstalled(program)) {
        return startProgram(program, arguments);
    }
    const Fallback fallback = fallbackFor(program, arguments);
    if (!fallback) {
        qCDebug(LOG_GENERAL) << "Cannot start" << program << arguments << "and nothing does its job here";
        return false;
    }
    qCDebug(LOG_GENERAL) << program << "is not installed; doing its job without it:" << arguments;
    return fallback();
}
