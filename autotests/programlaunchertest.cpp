// SPDX-License-Identifier: GPL-3.0-or-later
// The choice between a desktop program and its fallback: programs are
// recording stand-ins on a PATH of the test's own, the login manager and the
// screen saver services of the test's own on the private bus (which stands in
// for the system bus too).

#include "programlauncher.h"
#include "recordingstandins.h"
#include "testfiles.h"
#include "testscreensaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using Way = ProgramLauncher::Way;

const QString LoginService = QStringLiteral("org.freedesktop.login1");

// The programs whose presence the cases choose; all others are missing.
const QStringList Programs{"kivo-open", "kivo-props", "kivo-fops", "kivo-wmfunc", "kivo-menuedit",
    "kivo-shutdown-scheduler", "marel-systemsettings", "x-terminal-emulator", "xterm", "kcmshell5", "systemsettings",
    "kmenuedit"};

// What the fake services were asked to do, as "Interface.Method".
class CallLog
{
public:
    // Called on the services' thread while the test reads the list on its own, hence the lock in
    // each method.
    void add(const QString &call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        // The copy is made under the lock, so the caller can compare it while new calls come in.
        return m_calls;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

private:
    // Mutable because calls() is const and still has to lock it.
    mutable QMutex m_mutex;
    QStringList m_calls;
};

// Answers like logind's Manager object. The class info gives the interface name, and the slot
// names are the D-Bus method names, so renaming a slot makes its call fail. One answer serves all
// four questions, and the actions just write to the log; their bool is logind's flag for asking
// the user for a password.
class LoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    LoginManager(const QString &answer, CallLog *log)
        : m_answer(answer)
        , m_log(log)
    { }

public Q_SLOTS:
    QString CanSuspend() { return m_answer; }
    QString CanHibernate() { return m_answer; }
    QString CanReboot() { return m_answer; }
    QString CanPowerOff() { return m_answer; }
    void Suspend(bool) { m_log->add(QStringLiteral("Manager.Suspend")); }
    void Hibernate(bool) { m_log->add(QStringLiteral("Manager.Hibernate")); }
    void Reboot(bool) { m_log->add(QStringLiteral("Manager.Reboot")); }
    void PowerOff(bool) { m_log->add(QStringLiteral("Manager.PowerOff")); }

private:
    const QString m_answer;
    // Not owned; it points to the log of TestLoginManager, which outlives this object.
    CallLog *m_log;
};

// The session half of the login manager, with its own interface name. Both objects write to one
// log, and the prefixes Manager and Session tell whose method was called.
class LoginSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    explicit LoginSession(CallLog *log)
        : m_log(log)
    { }

public Q_SLOTS:
    void Lock() { m_log->add(QStringLiteral("Session.Lock")); }
    void Terminate() { m_log->add(QStringLiteral("Session.Terminate")); }

private:
    CallLog *m_log;
};

// The login manager on a thread of its own: the launcher asks it synchronously.
class TestLoginManager
{
public:
    // QThread's default run() is an event loop, which delivers the D-Bus calls to the objects
    // moved there.
    TestLoginManager() { m_thread.start(); }
    ~TestLoginManager()
    {
        // The services go first, then the loop is ended and waited for: a QThread destroyed while
        // running aborts the program.
        stop();
        m_thread.quit();
        m_thread.wait();
    }

    bool start(const QString &answer)
    {
        // Allows a second start with another answer, as the answer is fixed when the object is
        // made.
        stop();
        m_manager = std::make_unique<LoginManager>(answer, &log);
        m_session = std::make_unique<LoginSession>(&log);
        // Moved before registration, so that the first call is already handled on the other
        // thread. Left on the test's thread, the object could not answer while the launcher blocks
        // that thread waiting for the reply.
        m_manager->moveToThread(&m_thread);
        m_session->moveToThread(&m_thread);
        QDBusConnection bus = connection();
        // The name is registered last: whoever sees the service on the bus finds both objects in
        // place. The chain stops at the first failure and returns false.
        return bus.registerObject(
                   QStringLiteral("/org/freedesktop/login1"), m_manager.get(), QDBusConnection::ExportAllSlots)
            && bus.registerObject(QStringLiteral("/org/freedesktop/login1/session/auto"), m_session.get(),
                QDBusConnection::ExportAllSlots)
            && bus.registerService(LoginService);
    }

    void stop()
    {
        // No manager object means nothing is registered, so stop() may be called repeatedly and
        // before any start().
        if (!m_manager) {
            return;
        }
        QDBusConnection bus = connection();
        // The reverse of start(): the name goes first, then the paths, and the objects are
        // destroyed when the bus no longer leads to them.
        bus.unregisterService(LoginService);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/login1/session/auto"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        m_manager.reset();
        m_session.reset();
    }

    // Declared before the service objects that point to it, so it is destroyed after them.
    CallLog log;

private:
    static QDBusConnection connection()
    {
        // Returns the same connection for the same name, so start() and stop() act on one and the
        // same. It is separate from sessionBus(), which the test itself uses.
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("login-service"));
    }

    QThread m_thread;
    std::unique_ptr<LoginManager> m_manager;
    std::unique_ptr<LoginSession> m_session;
};

} // namespace

// Each case of choice() sets up its world with setPrograms() and setServices(), asks choose() and
// canStart(), and then, where the table says what to expect, calls start() and looks for the
// trace: a recorded program, a logged call or a screen lock. The last two tests follow fallbacks
// to their full result. Programs and services are kept in members shared by all cases, so a case
// must set both before it relies on either.
class ProgramLauncherTest : public QObject
{
    Q_OBJECT

private:
    RecordingStandIns m_standIns;
    TestLoginManager m_login;
    TestScreenSaver m_screenSaver;

    QString file() const { return QDir::homePath() + "/notes.txt"; }
    QString folder() const { return QDir::homePath() + "/Desktop"; }

    void setPrograms(const QStringList &present)
    {
        // Hides and forgets the whole list first, so neither a program nor a recorded start from
        // the case before carries over. A program a case relies on being missing must therefore be
        // in that list.
        for (const QString &program : Programs) {
            m_standIns.hide(program);
            m_standIns.forget(program);
        }
        for (const QString &program : present) {
            m_standIns.add(program);
        }
    }

    // An empty answer: no login manager at all.
    void setServices(const QString &loginAnswer, bool screenSaver)
    {
        m_login.stop();
        m_screenSaver.stop();
        if (!loginAnswer.isEmpty()) {
            QVERIFY(m_login.start(loginAnswer));
        }
        if (screenSaver) {
            QVERIFY(m_screenSaver.start(false));
        }
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // Registration and removal reach the bus asynchronously. Waiting for absence matters as
        // much as for presence: a service from the case before would otherwise still be chosen.
        QTRY_COMPARE(bus->isServiceRegistered(LoginService).value(), !loginAnswer.isEmpty());
        QTRY_COMPARE(bus->isServiceRegistered("org.freedesktop.ScreenSaver").value(), screenSaver);
        m_login.log.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The login manager and the display manager are asked on the system bus; here that is the
        // private session bus. Qt reads the address when it first connects.
        QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        // With no seat path there is no display manager to ask, even when the tests run inside a
        // desktop session; the new-session cases expect that.
        qunsetenv("XDG_SEAT_PATH");
        writeTestFile(file(), "notes\n");
        // The target of the copy cases, which must be there already.
        QVERIFY(QDir().mkpath(folder()));
        // An installed settings module, described by a desktop file.
        writeTestFile(qEnvironmentVariable("XDG_DATA_HOME") + "/kservices5/kcm_fixture.desktop",
            "[Desktop Entry]\nType=Service\nX-KDE-ServiceTypes=KCModule\nName=Fixture\n");
    }

    void choice_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("loginAnswer"); // empty: no login manager
        QTest::addColumn<bool>("screenSaver");
        QTest::addColumn<int>("way");
        // What start() runs: a stand-in with its arguments, or a call to a service ("Interface.Method");
        // empty for the frameworks' jobs and dialogs, which are not started here.
        QTest::addColumn<QString>("started");
        QTest::addColumn<QStringList>("startedArguments");

        const int program = int(Way::Program);
        const int fallback = int(Way::Fallback);
        const int none = int(Way::Unavailable);
        const QStringList noPrograms;
        const QString term = QStringLiteral("/usr/bin/kivo-term");
        // The command is one argument with quotes inside. The fallback must split it as a shell
        // would: tool, --flag and "two words" as a single argument.
        const QStringList termArguments{"--noclose", "-e", "tool --flag \"two words\""};

        QTest::newRow("present: opener") << "kivo-open" << QStringList{"-e", file()} << QStringList{"kivo-open"} << ""
                                         << false << program << "kivo-open" << QStringList{"-e", file()};
        // The screen saver could lock as well, but the program that is present wins.
        QTest::newRow("present: window manager tool")
            << "kivo-wmfunc" << QStringList{"KIVOWM_LOCK"} << QStringList{"kivo-wmfunc"} << "" << true << program
            << "kivo-wmfunc" << QStringList{"KIVOWM_LOCK"};
        // The fallback's check for an installed module does not apply when the program itself is
        // there.
        QTest::newRow("present: settings, no module needed")
            << "marel-systemsettings" << QStringList{"kcm_nowhere"} << QStringList{"marel-systemsettings"} << ""
            << false << program << "marel-systemsettings" << QStringList{"kcm_nowhere"};

        QTest::newRow("missing: open a file")
            << "kivo-open" << QStringList{"-e", file()} << noPrograms << "" << false << fallback << "" << QStringList();
        // A URL is accepted as it is, while the next case shows that a local path must exist.
        QTest::newRow("missing: open a URL") << "kivo-open" << QStringList{"-e", "https://example.org/"} << noPrograms
                                             << "" << false << fallback << "" << QStringList();
        QTest::newRow("missing: open a file that is not there")
            << "kivo-open" << QStringList{"-e", QDir::homePath() + "/gone.txt"} << noPrograms << "" << false << none
            << "" << QStringList();
        QTest::newRow("missing: open with")
            << "kivo-open" << QStringList{"-o", file()} << noPrograms << "" << false << fallback << "" << QStringList();
        QTest::newRow("missing: opener, unknown option") << "kivo-open" << QStringList{"--frobnicate", file()}
                                                         << noPrograms << "" << false << none << "" << QStringList();
        QTest::newRow("missing: properties of a file") << "kivo-props" << QStringList{"-s", file()} << noPrograms << ""
                                                       << false << fallback << "" << QStringList();
        // The program is given with its full path and is still recognised. The module's name is no
        // file whose properties could be shown.
        QTest::newRow("missing: properties of a settings module")
            << "/usr/bin/kivo-props" << QStringList{"-s", "kcm_fixture"} << noPrograms << "" << false << none << ""
            << QStringList();
        QTest::newRow("missing: copy") << "kivo-fops" << QStringList{"--copy", file(), folder()} << noPrograms << ""
                                       << false << fallback << "" << QStringList();

        QTest::newRow("missing: terminal, with the terminal alternative")
            << term << termArguments << QStringList{"x-terminal-emulator"} << "" << false << fallback
            << "x-terminal-emulator" << QStringList{"-e", "tool", "--flag", "two words"};
        QTest::newRow("missing: terminal, without")
            << term << termArguments << noPrograms << "" << false << none << "" << QStringList();

        // Both services could lock; the screen saver is preferred, and the next case shows the
        // login manager as second choice.
        QTest::newRow("missing: lock, screen saver") << "kivo-wmfunc" << QStringList{"KIVOWM_LOCK"} << noPrograms
                                                     << "yes" << true << fallback << "Lock" << QStringList();
        QTest::newRow("missing: lock, login manager only")
            << "kivo-wmfunc" << QStringList{"KIVOWM_LOCK"} << noPrograms << "yes" << false << fallback << "Session.Lock"
            << QStringList();
        QTest::newRow("missing: lock, no service")
            << "kivo-wmfunc" << QStringList{"KIVOWM_LOCK"} << noPrograms << "" << false << none << "" << QStringList();
        QTest::newRow("missing: log out") << "kivo-wmfunc" << QStringList{"KIVOWM_LOGOUT"} << noPrograms << "yes"
                                          << false << fallback << "Session.Terminate" << QStringList();
        QTest::newRow("missing: log out, no login manager") << "kivo-wmfunc" << QStringList{"KIVOWM_LOGOUT"}
                                                            << noPrograms << "" << false << none << "" << QStringList();
        QTest::newRow("missing: reboot, allowed") << "kivo-wmfunc" << QStringList{"KIVOWM_REBOOT"} << noPrograms
                                                  << "yes" << false << fallback << "Manager.Reboot" << QStringList();
        // "challenge" means that a password will be asked for. It counts as possible, so the call
        // is made.
        QTest::newRow("missing: shut down, with a password")
            << "kivo-wmfunc" << QStringList{"KIVOWM_SHUTDOWN"} << noPrograms << "challenge" << false << fallback
            << "Manager.PowerOff" << QStringList();
        QTest::newRow("missing: sleep, refused") << "kivo-wmfunc" << QStringList{"KIVOWM_STANDBY"} << noPrograms << "no"
                                                 << false << none << "" << QStringList();
        // KIVOWM_SUSPEND leads to Hibernate, whatever its name suggests; sleep is KIVOWM_STANDBY.
        QTest::newRow("missing: hibernation, allowed")
            << "kivo-wmfunc" << QStringList{"KIVOWM_SUSPEND"} << noPrograms << "yes" << false << fallback
            << "Manager.Hibernate" << QStringList();
        QTest::newRow("missing: new session, no display manager")
            << "kivo-wmfunc" << QStringList{"KIVOWM_CHANGE_USER_IN_CONSOLE"} << noPrograms << "yes" << false << none
            << "" << QStringList();
        QTest::newRow("missing: new session in a window") << "kivo-wmfunc" << QStringList{"KIVOWM_CHANGE_USER_IN_WIN"}
                                                          << noPrograms << "yes" << true << none << "" << QStringList();

        // Both programs are there, and for a single module kcmshell5 is chosen. Without a module,
        // two cases further down, the same pair gives systemsettings.
        QTest::newRow("missing: settings module, single-module runner")
            << "marel-systemsettings" << QStringList{"kcm_fixture"} << QStringList{"kcmshell5", "systemsettings"} << ""
            << false << fallback << "kcmshell5" << QStringList{"kcm_fixture"};
        QTest::newRow("missing: settings module, settings application")
            << "marel-systemsettings" << QStringList{"kcm_fixture"} << QStringList{"systemsettings"} << "" << false
            << fallback << "systemsettings" << QStringList{"kcm_fixture"};
        QTest::newRow("missing: settings application")
            << "marel-systemsettings" << QStringList() << QStringList{"kcmshell5", "systemsettings"} << "" << false
            << fallback << "systemsettings" << QStringList();
        QTest::newRow("missing: settings module that is not installed")
            << "marel-systemsettings" << QStringList{"kcm_nowhere"} << QStringList{"kcmshell5", "systemsettings"} << ""
            << false << none << "" << QStringList();
        QTest::newRow("missing: settings, no settings program")
            << "marel-systemsettings" << QStringList{"kcm_fixture"} << noPrograms << "" << false << none << ""
            << QStringList();

        // The menu's path is not passed on: kmenuedit is started without arguments.
        QTest::newRow("missing: menu editor") << "kivo-menuedit" << QStringList{"/menu"} << QStringList{"kmenuedit"}
                                              << "" << false << fallback << "kmenuedit" << QStringList();
        QTest::newRow("missing: menu editor, without")
            << "kivo-menuedit" << QStringList{"/menu"} << noPrograms << "" << false << none << "" << QStringList();
        QTest::newRow("missing: shutdown scheduler")
            << "kivo-shutdown-scheduler" << QStringList() << noPrograms << "yes" << true << none << "" << QStringList();
    }

    void choice()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, present);
        QFETCH(QString, loginAnswer);
        QFETCH(bool, screenSaver);
        QFETCH(int, way);
        QFETCH(QString, started);
        QFETCH(QStringList, startedArguments);
        setPrograms(present);
        setServices(loginAnswer, screenSaver);

        QCOMPARE(int(ProgramLauncher::choose(program, arguments)), way);
        QCOMPARE(ProgramLauncher::canStart(program, arguments), way != int(Way::Unavailable));
        // The count runs on from case to case, so it is compared with its value from before the
        // start.
        const int locks = m_screenSaver.locks();
        // A refused start must return false and leave no trace in any of the three places.
        if (way == int(Way::Unavailable)) {
            QVERIFY(!ProgramLauncher::start(program, arguments));
            for (const QString &name : present) {
                QVERIFY(!m_standIns.wasStarted(name));
            }
            QVERIFY(m_login.log.calls().isEmpty());
            QCOMPARE(m_screenSaver.locks(), locks);
            return;
        }
        // The choice has been checked by now; the jobs and dialogs behind these rows are not
        // started.
        if (started.isEmpty()) {
            return;
        }
        QVERIFY(ProgramLauncher::start(program, arguments));
        // Tested first because "Lock" has no dot and would otherwise be taken for a program's
        // name; the login manager's own lock is "Session.Lock".
        if (started == QLatin1String("Lock")) {
            QTRY_COMPARE(m_screenSaver.locks(), locks + 1);
        } else if (started.contains(QLatin1Char('.'))) {
            QTRY_COMPARE(m_login.log.calls(), QStringList{started});
        } else {
            QTRY_VERIFY(m_standIns.wasStarted(started));
            QCOMPARE(m_standIns.arguments(started), startedArguments);
        }
    }

    void terminalKeepsItsWindowOpen()
    {
        // Debian's alternative leads to the terminal itself; xterm keeps its window with -hold.
        setPrograms({"xterm"});
        const QString xterm = QStandardPaths::findExecutable("xterm");
        QVERIFY(!xterm.isEmpty());
        QVERIFY(QFile::link(xterm, QFileInfo(xterm).dir().filePath("x-terminal-emulator")));
        QVERIFY(ProgramLauncher::start("/usr/bin/kivo-term", {"--noclose", "-e", "top -d 5"}));
        QTRY_VERIFY(m_standIns.wasStarted("xterm"));
        // --noclose becomes -hold, and "top -d 5" is split into three arguments. With the plain
        // alternative in choice_data() no such option is passed.
        QCOMPARE(m_standIns.arguments("xterm"), (QStringList{"-hold", "-e", "top", "-d", "5"}));
    }

    void copyWithoutTheFileTool()
    {
        setPrograms({});
        const QString target = folder() + "/notes.txt";
        // A copy left over from before would make the wait below succeed at once.
        QFile::remove(target);
        QVERIFY(ProgramLauncher::start("kivo-fops", {"--copy", file(), folder()}));
        // The copy runs as a job in the background, so it gets more time than the usual five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 20000);
        // The file can exist before its content is written, so the content is waited for too.
        QTRY_COMPARE(readTestFile(target), QByteArray("notes\n"));
        // The source must remain: this is a copy, not a move.
        QCOMPARE(readTestFile(file()), QByteArray("notes\n"));
    }
};

QTEST_MAIN(ProgramLauncherTest)
#include "programlaunchertest.moc"
