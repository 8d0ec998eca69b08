// SPDX-License-Identifier: GPL-3.0-or-later
// First-run set-up and file-index control with a real file indexer
// (baloo_file) in the test's home and session bus, a screen saver and a
// notification service of the test's own.
#include "baloocontroller.h"
#include "baloomonitor.h"
#include "initializer.h"
#include "screensaverproxy.h"
#include "testfiles.h"
#include "testscreensaver.h"

#include <Baloo/IndexerConfig>
#include <KConfig>
#include <KConfigGroup>
#include <KFormat>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

// Drives a real indexer through first-run set-up, idle-time suspension and the size limit, and
// checks each step by the state that a BalooMonitor reports. configure() writes the indexer's and
// the menu's settings, the test's own screen saver sends the idle changes, and its notification
// service records what would reach the user. The slots depend on their order: startsTheIndexer()
// brings up the one process that idleIndexing() and sizeLimit() share, and both leave it running
// and not suspended. States arrive asynchronously over the bus, hence waits of up to 30 seconds.
constexpr int IndexerTimeout = 30000;
const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// Keeps what it is asked to show.
class TestNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One Notify call, reduced to the arguments that the tests compare; application name, replaced
    // id, icon and hints are dropped.
    struct Shown
    {
        // The number Notify() returned to the caller; sizeLimit() needs it to name the
        // notification in its ActionInvoked signal.
        uint id;
        QString summary;
        QString body;
        // Keys and labels in turn: "1" is the key that comes back when the button with the text
        // after it is pressed.
        QStringList actions;
        // In milliseconds, where 0 means that the notification does not expire by itself.
        int timeout;
    };

    // Returns a copy made under the lock, because Notify() appends in the service thread while a
    // test reads in the main thread.
    QList<Shown> shown() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_shown;
    }

public Q_SLOTS:
    // A client may ask for these before it builds a notification; without "actions" it could leave
    // out the button that sizeLimit() presses.
    QStringList GetCapabilities() const { return {"body", "body-markup", "actions", "persistence"}; }
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
        const QStringList &actions, const QVariantMap &, int timeout)
    {
        const QMutexLocker locker(&m_mutex);
        // The id is worked out before the append and the return value after it, so they agree: the
        // first call stores 1 and returns 1. A replaced id is ignored, so a repeated notification
        // counts as a further entry.
        m_shown.append({uint(m_shown.size() + 1), summary, body, actions, timeout});
        return m_shown.size();
    }
    void CloseNotification(uint) { }
    // QtDBus sends the return value first and then the reference parameters, which makes the four
    // strings that the call has to answer.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = "kivo";
        version = "1";
        specVersion = "1.2";
        return "test notifications";
    }

private:
    mutable QMutex m_mutex;
    QList<Shown> m_shown;
};

QString configFile(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + name;
}

// Asks the bus daemon and not the service, so the question itself cannot start an indexer through
// D-Bus activation.
bool indexerRegistered()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.kde.baloo"));
}

// The indexer at work on a small home; the menu's search settings as given.
void configure(const QByteArray &search)
{
    // Basic-only indexing must be off, since the controller leaves such an indexer alone, as the
    // end of idleIndexing() checks.
    writeTestFile(configFile("baloofilerc"),
        "[Basic Settings]\nIndexing-Enabled=true\n[General]\nonly basic indexing=false\nfolders[$e]="
            + QFile::encodeName(QDir::homePath() + "/files") + "\n");
    // An empty argument leaves the group without entries, so the menu's own defaults apply.
    writeTestFile(configFile("kivo-start-menurc"), "[Search]\n" + search);
}

// The indexer's state once it has handled every call sent before.
int settledState()
{
    BalooMonitor fresh;
    QSignalSpy changed(&fresh, &BalooMonitor::stateChanged);
    // The result of the wait is not checked: after a time-out the caller compares whatever state
    // the monitor holds by then.
    changed.wait(IndexerTimeout);
    return fresh.state();
}

} // namespace

class IndexControlTest : public QObject
{
    Q_OBJECT

private:
    // Runs the notification service, so that it can answer even while the main thread blocks in a
    // D-Bus call.
    QThread m_serviceThread;
    TestNotifications m_notifications;
    TestScreenSaver m_screenSaver;
    // PATH as found at the start; firstRun() hides all programs and then puts this back.
    QString m_path;

private Q_SLOTS:
    void initTestCase()
    {
        // The shipped notifyrc, as installed, and no indexer until the Initializer starts one.
        qputenv("XDG_DATA_DIRS", KIVO_BUILD_DATADIR ":" + qgetenv("XDG_DATA_DIRS"));
        m_path = QString::fromLocal8Bit(qgetenv("PATH"));
        // An indexer already on the bus would let startsTheIndexer() pass without anything having
        // been started.
        QVERIFY(!indexerRegistered());
        if (QStandardPaths::findExecutable("baloo_file").isEmpty()) {
            QSKIP("baloo_file is not installed");
        }
        writeTestFile(QDir::homePath() + "/files/notes.txt", "notes");

        m_serviceThread.start();
        m_notifications.moveToThread(&m_serviceThread);
        // A connection of its own, so that calls from the code under test travel over the bus as
        // they would to another program.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notifications");
        QVERIFY(bus.registerObject(NotificationsPath, &m_notifications, QDBusConnection::ExportAllSlots));
        // The name comes after the object, so that whoever sees the name finds something there to
        // answer.
        QVERIFY(bus.registerService(NotificationsService));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("notifications");
        m_serviceThread.quit();
        m_serviceThread.wait();
        // The indexer was started detached; ask it to end.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall("org.kde.baloo", "/", "org.kde.baloo.main", "quit"));
    }

    void firstRun_data()
    {
        QTest::addColumn<QByteArray>("baloofilerc");
        QTest::addColumn<QByteArray>("pluginsrc");
        QTest::addColumn<bool>("onlyBasicIndexing");
        QTest::addColumn<bool>("indexingEnabled");
        QTest::addColumn<QByteArray>("urlFilters");

        QTest::newRow("nothing yet") << QByteArray() << QByteArray() << true << true << QByteArray("about:,/,/tmp/*");
        // Indexing-Enabled=false alone does not count as set up before, so indexing is expected to
        // be on afterwards. The last row, which also holds "only basic indexing", keeps its false.
        QTest::newRow("indexing switched off") << QByteArray("[Basic Settings]\nIndexing-Enabled=false\n")
                                               << QByteArray() << true << true << QByteArray("about:,/,/tmp/*");
        // KConfig treats an entry marked [$i] as immutable: the attempt to switch indexing on has
        // no effect, while the other settings are still written.
        QTest::newRow("indexing locked off") << QByteArray("[Basic Settings]\nIndexing-Enabled[$i]=false\n")
                                             << QByteArray() << true << false << QByteArray("about:,/,/tmp/*");
        // The scoring group exists, though without url-filters, and is left alone: reading the
        // filters gives the empty default.
        QTest::newRow("configured before")
            << QByteArray("[General]\nonly basic indexing=false\n[Basic Settings]\nIndexing-Enabled=false\n")
            << QByteArray("[Plugin-org.kde.ActivityManager.Resources.Scoring]\nwhat-if=1\n") << false << false
            << QByteArray();
    }

    // Written once: a second start finds the files as the first left them.
    void firstRun()
    {
        QFETCH(QByteArray, baloofilerc);
        QFETCH(QByteArray, pluginsrc);
        QFETCH(bool, onlyBasicIndexing);
        QFETCH(bool, indexingEnabled);
        QFETCH(QByteArray, urlFilters);
        QFile::remove(configFile("baloofilerc"));
        QFile::remove(configFile("kactivitymanagerd-pluginsrc"));
        if (!baloofilerc.isEmpty()) {
            writeTestFile(configFile("baloofilerc"), baloofilerc);
        }
        if (!pluginsrc.isEmpty()) {
            writeTestFile(configFile("kactivitymanagerd-pluginsrc"), pluginsrc);
        }
        // No indexer to start here.
        qputenv("PATH", "/nonexistent");
        // A temporary that is gone at the end of the statement, so its constructor and destructor
        // have both run before PATH is restored.
        Initializer{};
        qputenv("PATH", QFile::encodeName(m_path));

        // As the indexer reads them, with its own defaults for what is not written.
        const Baloo::IndexerConfig indexerConfig;
        QCOMPARE(indexerConfig.onlyBasicIndexing(), onlyBasicIndexing);
        QCOMPARE(indexerConfig.fileIndexingEnabled(), indexingEnabled);
        // SimpleConfig reads this one file without the system-wide ones, so a value found here
        // stands in the file itself.
        const KConfig pluginsConfig(configFile("kactivitymanagerd-pluginsrc"), KConfig::SimpleConfig);
        QCOMPARE(pluginsConfig.group("Plugin-org.kde.ActivityManager.Resources.Scoring")
                     .readEntry("url-filters", QByteArray()),
            urlFilters);

        const QByteArray written = readTestFile(configFile("baloofilerc"));
        const QByteArray pluginsWritten = readTestFile(configFile("kactivitymanagerd-pluginsrc"));
        qputenv("PATH", "/nonexistent");
        Initializer{};
        qputenv("PATH", QFile::encodeName(m_path));
        QCOMPARE(readTestFile(configFile("baloofilerc")), written);
        QCOMPARE(readTestFile(configFile("kactivitymanagerd-pluginsrc")), pluginsWritten);
    }

    void startsTheIndexer()
    {
        configure("");
        Initializer initializer;
        QTRY_VERIFY_WITH_TIMEOUT(indexerRegistered(), IndexerTimeout);
        // The name on the bus appears before the state is known, hence a second wait on the
        // Initializer's own monitor.
        auto *monitor = initializer.findChild<BalooMonitor *>();
        QVERIFY(monitor);
        QTRY_VERIFY_WITH_TIMEOUT(monitor->state() != BalooMonitor::Unavailable, IndexerTimeout);
    }

    // Idle-time indexing: the indexer runs only while the screen saver does.
    void idleIndexing()
    {
        configure("IdleModeIndexing=true\n");
        BalooMonitor monitor;
        QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Unavailable, IndexerTimeout);
        QVERIFY(m_screenSaver.start(false));
        BalooController controller(&monitor);
        // No signal has been sent yet: the controller has to find out by itself that the screen
        // saver is inactive, and suspend.
        QTRY_COMPARE_WITH_TIMEOUT(monitor.state(), int(BalooMonitor::Suspended), IndexerTimeout);
        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Suspended, IndexerTimeout);
        QVERIFY(m_screenSaver.sendActiveChanged(false));
        QTRY_COMPARE_WITH_TIMEOUT(monitor.state(), int(BalooMonitor::Suspended), IndexerTimeout);

        // Basic-only indexing is left as it is.
        writeTestFile(configFile("baloofilerc"), "[General]\nonly basic indexing=true\n");
        // The controller's own proxy tells when the signal has arrived; without this wait
        // settledState() could ask too early.
        QSignalSpy checked(controller.findChild<ScreenSaverProxy *>(), &ScreenSaverProxy::activeChanged);
        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QVERIFY(checked.wait());
        QCOMPARE(settledState(), int(BalooMonitor::Suspended));
        m_screenSaver.stop();
        // Leave the indexer running for the next test.
        configure("");
        BalooController running(&monitor);
        QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Suspended, IndexerTimeout);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<bool>("resumed");
        QTest::newRow("limit alone") << false << true;
        // Here lifting the limit is not enough, because the inactive screen saver remains as a
        // second reason to suspend.
        QTest::newRow("idle-time indexing holds it") << true << false;
    }

    // Over the limit: suspended, one notification, whose action lifts the limit.
    void sizeLimit()
    {
        QFETCH(bool, idle);
        QFETCH(bool, resumed);
        configure(
            "LimitIndexSize=true\nIndexSizeLimit=5\nIdleModeIndexing=" + QByteArray(idle ? "true" : "false") + "\n");
        // A sparse index of 6 GiB where BALOO_DB_PATH points; the indexer keeps its own.
        const QString dbPath = QDir::homePath() + "/bigindex";
        QFile index(dbPath + "/index");
        QVERIFY(QDir().mkpath(dbPath));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // 6 << 30 is 6442450944 bytes, too many for a 32-bit int, so the cast has to come before
        // the shift.
        QVERIFY(index.resize(qint64(6) << 30));
        index.close();
        qputenv("BALOO_DB_PATH", QFile::encodeName(dbPath));

        BalooMonitor monitor;
        QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Unavailable, IndexerTimeout);
        // Without this precondition the Suspended state awaited below would prove nothing about
        // the controller.
        QVERIFY(monitor.state() != BalooMonitor::Suspended);
        // Notifications of earlier rows stay in the list, so the counts below are relative to this
        // one.
        const int before = m_notifications.shown().size();
        QVERIFY(m_screenSaver.start(false));
        BalooController controller(&monitor);
        QSignalSpy removed(&controller, &BalooController::limitRemoved);
        QTRY_COMPARE_WITH_TIMEOUT(monitor.state(), int(BalooMonitor::Suspended), IndexerTimeout);
        QTRY_COMPARE(m_notifications.shown().size(), before + 1);
        const TestNotifications::Shown shown = m_notifications.shown().constLast();
        QCOMPARE(shown.summary, "Indexation suspended");
        QCOMPARE(shown.body,
            "Reached index size limit (5 GB)\nCurrent index size: "
                + KFormat().formatByteSize(double(qint64(6) << 30), 1));
        QCOMPARE(shown.actions, QStringList({"1", "Remove the limit and continue indexing"}));
        QCOMPARE(shown.timeout, 0);

        // Later checks neither resume nor notify again.
        QSignalSpy checked(controller.findChild<ScreenSaverProxy *>(), &ScreenSaverProxy::activeChanged);
        // Two of the three signals say active, the moments at which idle-time indexing would
        // resume if the limit did not hold it back.
        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QVERIFY(m_screenSaver.sendActiveChanged(false));
        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QTRY_COMPARE(checked.count(), 3);
        QCOMPARE(settledState(), int(BalooMonitor::Suspended));
        QCOMPARE(m_notifications.shown().size(), before + 1);
        // The screen saver was left active above; it must be inactive again, or lifting the limit
        // would resume the indexer at once.
        if (idle) {
            QVERIFY(m_screenSaver.sendActiveChanged(false));
            QTRY_COMPARE(checked.count(), 4);
        }

        QDBusMessage action = QDBusMessage::createSignal(NotificationsPath, NotificationsService, "ActionInvoked");
        action << shown.id << QString("1");
        // connectToBus() with a known name returns the existing connection, so the signal has the
        // notification service as its sender.
        QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notifications").send(action));
        QTRY_COMPARE(removed.count(), 1);
        // With true as the default, a missing entry fails here just as a limit still in force
        // would.
        QVERIFY(!KConfig(configFile("kivo-start-menurc"), KConfig::SimpleConfig)
                     .group("Search")
                     .readEntry("LimitIndexSize", true));
        if (resumed) {
            QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Suspended, IndexerTimeout);
        } else {
            QCOMPARE(settledState(), int(BalooMonitor::Suspended));
            // Back from idle: nothing holds the indexer now.
            QVERIFY(m_screenSaver.sendActiveChanged(true));
            QTRY_VERIFY_WITH_TIMEOUT(monitor.state() != BalooMonitor::Suspended, IndexerTimeout);
        }
        QCOMPARE(m_notifications.shown().size(), before + 1);
        m_screenSaver.stop();
        qunsetenv("BALOO_DB_PATH");
    }
};

QTEST_MAIN(IndexControlTest)

#include "indexcontroltest.moc"
