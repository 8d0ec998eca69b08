// SPDX-License-Identifier: GPL-3.0-or-later
// The session and power actions, with a login manager of the test's own on
// the private bus (or none), the update state in a folder of the test's own
// and recording stand-ins for the programs the actions start.

#include "systemmodel.h"
#include "recordingstandins.h"
#include "testfiles.h"
#include "updatemode.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString LoginService = QStringLiteral("org.freedesktop.login1");

// The login manager, run as a process of its own by this test's executable:
// it answers every CanSuspend with the answer it was started with.
class LoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit LoginManager(const QString &answer)
        : m_answer(answer)
    { }

public Q_SLOTS:
    // The name is the D-Bus method's name and the return value its reply, so renaming this slot
    // would make the call fail.
    QString CanSuspend() { return m_answer; }

private:
    const QString m_answer;
};

int runLoginManager(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LoginManager manager(QString::fromLocal8Bit(argv[2]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object comes before the name: setLoginManager() waits for the name, and from then on a
    // call must find the object.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(LoginService)) {
        // The name then never appears on the bus, and the wait in setLoginManager() reports the
        // failure.
        return 1;
    }
    return app.exec();
}

// Gives one entry for each row, an empty string where the role has no value, so a position in the
// list is also the row number. run() and others use indexOf() on it to find the row to trigger.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values << model.index(row, 0).data(role).toString();
    }
    return values;
}

} // namespace

class SystemModelTest : public QObject
{
    Q_OBJECT

private:
    QString statePath(const QString &name) const { return m_updateState.filePath(name); }

    // Sets the updater's state and waits until the menu has seen it.
    void setUpdateState(const QString &state)
    {
        // The state lies in which files exist: none of them, "available" alone, or both while an
        // update is active. Removing both first makes the result independent of the state before.
        QFile::remove(statePath(QStringLiteral("available")));
        QFile::remove(statePath(QStringLiteral("active")));
        if (state != QLatin1String("none")) {
            writeTestFile(statePath(QStringLiteral("available")), QByteArray());
        }
        if (state == QLatin1String("active")) {
            writeTestFile(statePath(QStringLiteral("active")), QByteArray());
        }
        // The shared instance notices the files with a delay. A model built before it has caught
        // up would show the rows of the old state.
        const UpdateMode *mode = UpdateMode::instance();
        // True for "active" as well, since that state keeps the "available" file.
        QTRY_COMPARE(mode->isUpdateAvailable(), state != QLatin1String("none"));
        QTRY_COMPARE(mode->isUpdateActive(), state == QLatin1String("active"));
    }

    // An empty answer: no login manager at all.
    void setLoginManager(const QString &answer)
    {
        // The running process is kept when the answer stays the same. At the start the stored
        // answer is empty, which fits: no process runs yet.
        if (answer == m_loginAnswer) {
            return;
        }
        // Does nothing when no process runs, as on the first call.
        m_loginManager.kill();
        m_loginManager.waitForFinished();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // The bus releases the name once it sees the connection close. Without this wait, the
        // check after the start below could find the old process's name and pass too early.
        QTRY_VERIFY(!bus->isServiceRegistered(LoginService));
        m_loginAnswer = answer;
        if (answer.isEmpty()) {
            return;
        }
        m_loginManager.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--login-manager"), answer});
        // The name is registered last, so the login manager can be asked as soon as it is seen.
        QTRY_VERIFY(bus->isServiceRegistered(LoginService));
    }

    QTemporaryDir m_updateState;
    RecordingStandIns m_standIns;
    QProcess m_loginManager;
    QString m_loginAnswer;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_updateState.isValid());
        // Set before a test first calls UpdateMode::instance(). Programs started from here inherit
        // it too, which the script in updateRowsArmTheUpdateFirst() relies on.
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(m_updateState.path()));
        // The login manager is asked on the system bus; here that is the private session bus. Qt
        // reads the address when it first connects.
        QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        // Messages of the login manager show up in the test's own output.
        m_loginManager.setProcessChannelMode(QProcess::ForwardedChannels);

        // With these, a triggered row starts a recorder instead of ending the session of whoever
        // runs the tests.
        for (const char *program : {"kivo-wmfunc", "kivo-shutdown-scheduler", "marel-systemsettings"}) {
            m_standIns.add(QLatin1String(program));
        }
    }

    // An empty answer stops the process and waits until its name has left the bus.
    void cleanupTestCase() { setLoginManager(QString()); }

    void sessionRows()
    {
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        model.setSessionMode(true);
        QCOMPARE(column(model, Qt::DisplayRole),
            (QStringList{
                "Log out", "Lock session", "New session in window", "New session", "Schedule", "Account settings"}));
        QCOMPARE(column(model, AbstractModel::FavoriteIdRole),
            (QStringList{
                "logout", "lock-screen", "newsessionwindow", "newsessionconsole", "schedule", "usersettings"}));
        // Six matches for six rows: each of them is in the group "Session".
        QCOMPARE(column(model, AbstractModel::GroupRole).filter("Session").size(), 6);
        QCOMPARE(model.description(), QStringLiteral("System actions"));
    }

    void powerRows_data()
    {
        QTest::addColumn<QString>("canSuspend"); // empty: no login manager on the bus
        QTest::addColumn<QString>("update");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("icons");

        const QStringList plain{"system-schedule-symbolic", "system-suspend-hibernate-symbolic",
            "system-reboot-symbolic", "system-shutdown-symbolic"};
        QStringList withSleep = plain;
        // Sleep has its place between hibernation and reboot, so its icon goes to position 2.
        withSleep.insert(2, "system-suspend-symbolic");
        QTest::newRow("suspend allowed") << "yes"
                                         << "none"
                                         << QStringList{"Schedule", "Hibernation", "Sleep", "Reboot", "Shut down"}
                                         << withSleep;
        QTest::newRow("suspend refused") << "no"
                                         << "none" << QStringList{"Schedule", "Hibernation", "Reboot", "Shut down"}
                                         << plain;
        // The login manager's word for "allowed after authentication". Only a plain "yes" brings
        // the Sleep row.
        QTest::newRow("suspend needs a password")
            << "challenge"
            << "none" << QStringList{"Schedule", "Hibernation", "Reboot", "Shut down"} << plain;
        QTest::newRow("no login manager")
            << ""
            << "none" << QStringList{"Schedule", "Hibernation", "Reboot", "Shut down"} << plain;
        // Reboot and shutdown each get a second row, the one with the update first, so five rows
        // become seven.
        QTest::newRow("update available")
            << "yes"
            << "available"
            << QStringList{"Schedule", "Hibernation", "Sleep", "Reboot and update", "Reboot", "Shut down and update",
                   "Shut down"}
            << QStringList{"system-schedule-symbolic", "system-suspend-hibernate-symbolic", "system-suspend-symbolic",
                   "system-reboot-updates-available-symbolic", "system-reboot-symbolic",
                   "system-shutdown-updates-available-symbolic", "system-shutdown-symbolic"};
        // Once the update is active, the rows with the update replace the plain ones instead of
        // joining them. Without Sleep, four rows remain.
        QTest::newRow("update in progress")
            << ""
            << "active" << QStringList{"Schedule", "Hibernation", "Reboot and update", "Shut down and update"}
            << QStringList{"system-schedule-symbolic", "system-suspend-hibernate-symbolic",
                   "system-reboot-updates-activated-symbolic", "system-shutdown-updates-activated-symbolic"};
    }

    void powerRows()
    {
        QFETCH(QString, canSuspend);
        QFETCH(QString, update);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, icons);
        setLoginManager(canSuspend);
        setUpdateState(update);

        SystemModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(column(model, Qt::DisplayRole), labels);
        QCOMPARE(column(model, Qt::DecorationRole), icons);
        QCOMPARE(model.count(), labels.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            // Both variants of an action share one id, with and without the update, so the id
            // stays valid when the update state changes. The prefix "Reboot" covers "Reboot and
            // update" too.
            const QString id = model.index(row, 0).data(AbstractModel::FavoriteIdRole).toString();
            if (labels.at(row).startsWith(QLatin1String("Reboot"))) {
                QCOMPARE(id, QStringLiteral("reboot"));
            } else if (labels.at(row).startsWith(QLatin1String("Shut down"))) {
                QCOMPARE(id, QStringLiteral("shutdown"));
            }
        }
    }

    void suspendIsAskedOnEveryBuild()
    {
        setUpdateState(QStringLiteral("none"));
        setLoginManager(QStringLiteral("no"));
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(!column(model, Qt::DisplayRole).contains(QStringLiteral("Sleep")));
        // The answer changes while the model exists. Sleep can only turn up after refresh() if the
        // model asks again instead of keeping the first answer.
        setLoginManager(QStringLiteral("yes"));
        model.refresh();
        QCOMPARE(column(model, Qt::DisplayRole).at(2), QStringLiteral("Sleep"));
    }

    void rowAsTheLeavePageReadsIt()
    {
        setLoginManager(QStringLiteral("yes"));
        setUpdateState(QStringLiteral("none"));
        SystemModel model;
        // Row 2 is Sleep only with suspend allowed, after Schedule and Hibernation, which is why
        // the login manager is set first.
        const QVariantMap row = model.get(2);
        QCOMPARE(row.value("display"), QVariant("Sleep"));
        QCOMPARE(row.value("decoration"), QVariant("system-suspend-symbolic"));
        QCOMPARE(row.value("tooltip"), QVariant("Suspend system, power connection required"));
        QCOMPARE(row.value("group"), QVariant("System"));
        QCOMPARE(row.value("favoriteId"), QVariant("suspend"));
        QCOMPARE(row.value("disabled"), QVariant(false));
        QCOMPARE(row.value("hasActionList"), QVariant(false));
        QCOMPARE(row.value("actionList"), QVariant(QVariantList()));
        // The key has to exist even without a value: value() alone returns an invalid variant for
        // a missing key as well.
        QVERIFY(row.contains("description") && !row.value("description").isValid());
        QVERIFY(row.contains("menu") && !row.value("menu").isValid());
    }

    void run_data()
    {
        QTest::addColumn<bool>("sessionMode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");

        const QString wm = QStringLiteral("kivo-wmfunc");
        QTest::newRow("log out") << true << "Log out" << wm << QStringList{"KIVOWM_LOGOUT"};
        QTest::newRow("lock") << true << "Lock session" << wm << QStringList{"KIVOWM_LOCK"};
        QTest::newRow("new session in window")
            << true << "New session in window" << wm << QStringList{"KIVOWM_CHANGE_USER_IN_WIN"};
        QTest::newRow("new session") << true << "New session" << wm << QStringList{"KIVOWM_CHANGE_USER_IN_CONSOLE"};
        QTest::newRow("schedule") << true << "Schedule"
                                  << "kivo-shutdown-scheduler" << QStringList();
        QTest::newRow("account settings") << true << "Account settings"
                                          << "marel-systemsettings" << QStringList{"marel_kcm_user"};
        // The commands do not follow the labels: Sleep sends STANDBY, and SUSPEND belongs to
        // Hibernation in the next row.
        QTest::newRow("sleep") << false << "Sleep" << wm << QStringList{"KIVOWM_STANDBY"};
        QTest::newRow("hibernation") << false << "Hibernation" << wm << QStringList{"KIVOWM_SUSPEND"};
        QTest::newRow("reboot") << false << "Reboot" << wm << QStringList{"KIVOWM_REBOOT"};
        QTest::newRow("shut down") << false << "Shut down" << wm << QStringList{"KIVOWM_SHUTDOWN"};
    }

    void run()
    {
        QFETCH(bool, sessionMode);
        QFETCH(QString, label);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        setLoginManager(QStringLiteral("yes"));
        setUpdateState(QStringLiteral("none"));
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        model.setSessionMode(sessionMode);
        // The rows are looked up by label, as their numbers depend on the mode and on the Sleep
        // row.
        const int row = column(model, Qt::DisplayRole).indexOf(label);
        QVERIFY(row >= 0);

        // Most rows start the same program, so a record left by an earlier data row would pass for
        // this one.
        m_standIns.forget(program);
        // The action id does not matter: every id runs the row.
        QVERIFY(model.trigger(row, QStringLiteral("anything"), QVariant()));
        QTRY_VERIFY(m_standIns.wasStarted(program));
        QCOMPARE(m_standIns.arguments(program), arguments);
        // Rows without an update, plain reboot and shutdown among them, must leave the update
        // unarmed.
        QVERIFY(!QFileInfo::exists(statePath(QStringLiteral("active"))));
    }

    void actionThatCannotBeDoneShowsDisabled()
    {
        // No scheduler and nothing that does its job; the other rows keep their program.
        setUpdateState(QStringLiteral("none"));
        // Put back at the end, for the tests that follow.
        const QByteArray path = qgetenv("PATH");
        m_standIns.hide(QStringLiteral("kivo-shutdown-scheduler"));
        m_standIns.forget(QStringLiteral("kivo-shutdown-scheduler"));
        // Built after the program is hidden, so that the model finds it missing when it makes its
        // rows.
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        const QStringList labels = column(model, Qt::DisplayRole);
        const int schedule = labels.indexOf(QStringLiteral("Schedule"));
        QVERIFY(schedule >= 0);
        QCOMPARE(model.index(schedule, 0).data(AbstractModel::DisabledRole), QVariant(true));
        QCOMPARE(model.index(labels.indexOf(QStringLiteral("Reboot")), 0).data(AbstractModel::DisabledRole),
            QVariant(false));
        // Triggering a disabled row still reports true; what counts is that nothing is started.
        QVERIFY(model.trigger(schedule, QStringLiteral("run"), QVariant()));
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-shutdown-scheduler")));
        m_standIns.add(QStringLiteral("kivo-shutdown-scheduler"));
        qputenv("PATH", path);
    }

    void rowsOutsideTheList()
    {
        SystemModel model;
        m_standIns.forget(QStringLiteral("kivo-wmfunc"));
        m_standIns.forget(QStringLiteral("kivo-shutdown-scheduler"));
        // The nearest numbers outside the list on either side: -1 and, with rows 0 to count() - 1,
        // count() itself.
        QVERIFY(!model.trigger(-1, QStringLiteral("run"), QVariant()));
        QVERIFY(!model.trigger(model.count(), QStringLiteral("run"), QVariant()));
        QVERIFY(!model.get(model.count()).value("display").isValid());
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-wmfunc")));
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-shutdown-scheduler")));
    }

    void updateRowsArmTheUpdateFirst_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("command");
        QTest::newRow("reboot") << "Reboot and update"
                                << "KIVOWM_REBOOT";
        QTest::newRow("shut down") << "Shut down and update"
                                   << "KIVOWM_SHUTDOWN";
    }

    // Triggers a row with an update and checks that the "active" file is there before the window
    // manager gets its command. If the order were reversed, the machine could go down with the
    // update not yet armed.
    void updateRowsArmTheUpdateFirst()
    {
        QFETCH(QString, label);
        QFETCH(QString, command);
        setLoginManager(QStringLiteral("yes"));
        setUpdateState(QStringLiteral("available"));
        // A window manager that records what the updater's folder held when it got the command.
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("record"));
        // The script writes the command and the folder's listing to a ".part" file and then
        // renames it. A rename within a folder happens in one step, so a record that exists is
        // complete.
        writeTestFile(bin.filePath(QStringLiteral("kivo-wmfunc")),
            "#!/bin/sh\n{ echo \"$1\"; ls \"$KIVO_UPDATE_STATE_DIR\"; } > '" + QFile::encodeName(record)
                + ".part'\nmv '" + QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n");
        // Without the right to execute it, the file would be passed over in the search for the
        // program.
        QFile(bin.filePath(QStringLiteral("kivo-wmfunc"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

        SystemModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.trigger(column(model, Qt::DisplayRole).indexOf(label), QStringLiteral("run"), QVariant()));
        // The program has to be looked up within trigger(): a later search would miss the script,
        // and the record would never appear.
        qputenv("PATH", path);
        QTRY_VERIFY(QFileInfo::exists(record));
        // For "Reboot and update" this is KIVOWM_REBOOT, then the two files in the order ls sorts
        // them. "active" in the list shows that the update was armed first.
        QCOMPARE(readTestFile(record), command.toLatin1() + "\nactive\navailable\n");
        // Armed, the update is in progress: the rows follow.
        QTRY_COMPARE(column(model, Qt::DisplayRole),
            (QStringList{"Schedule", "Hibernation", "Sleep", "Reboot and update", "Shut down and update"}));
        // Row 3, because Sleep is allowed here and takes row 2.
        QCOMPARE(column(model, Qt::DecorationRole).at(3), QStringLiteral("system-reboot-updates-activated-symbolic"));
    }

    void updateInProgressIsNotArmedAgain()
    {
        setUpdateState(QStringLiteral("active"));
        SystemModel model;
        m_standIns.forget(QStringLiteral("kivo-wmfunc"));
        // No event loop runs between this and trigger(), so no notice of the change is handled in
        // between.
        QVERIFY(QFile::remove(statePath(QStringLiteral("active"))));
        // Removed behind the menu's back, and not created again by the row.
        QVERIFY(model.trigger(column(model, Qt::DisplayRole).indexOf("Reboot and update"), "run", QVariant()));
        QVERIFY(!QFileInfo::exists(statePath(QStringLiteral("active"))));
        // The command itself is still sent; only the arming is left out.
        QTRY_COMPARE(m_standIns.arguments(QStringLiteral("kivo-wmfunc")), QStringList{"KIVOWM_REBOOT"});
    }

    void updateStateChangeRebuildsTheRows()
    {
        // Without a login manager there is no Sleep row, which the counts and positions below
        // depend on.
        setLoginManager(QString());
        setUpdateState(QStringLiteral("none"));
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy counts(&model, &AbstractModel::countChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        writeTestFile(statePath(QStringLiteral("available")), QByteArray());
        // From four rows to six: reboot and shutdown each gain a variant with the update.
        QTRY_COMPARE(model.count(), 6);
        // At least one, as a single new file may lead to more than one rebuild.
        QVERIFY(counts.count() >= 1);
        QVERIFY(resets.count() >= 1);
        QCOMPARE(column(model, Qt::DisplayRole).at(2), QStringLiteral("Reboot and update"));
    }

    void sessionModeChangeResetsTheRows()
    {
        setLoginManager(QString());
        setUpdateState(QStringLiteral("none"));
        SystemModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy modes(&model, &SystemModel::sessionModeChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &AbstractModel::countChanged);

        // The mode is off from the start, so setting it to the same value must stay silent.
        model.setSessionMode(false);
        QCOMPARE(modes.count(), 0);
        model.setSessionMode(true);
        QCOMPARE(modes.count(), 1);
        // A change of mode is one reset and one change of count, not a step for each row.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(model.count(), 6);
        model.setSessionMode(false);
        // Schedule, Hibernation, Reboot and Shut down, with neither Sleep nor an update.
        QCOMPARE(model.count(), 4);
        QCOMPARE(resets.count(), 2);
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object exists, because a process may have only one and
    // runLoginManager() creates its own. The third argument is the answer to give.
    if (argc == 3 && qstrcmp(argv[1], "--login-manager") == 0) {
        return runLoginManager(argc, argv);
    }
    QApplication app(argc, argv);
    SystemModelTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "systemmodeltest.moc"
