// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's bookkeeping of its two reasons for suspending the file
// indexer, against an indexer scheduler of the test's own on the private bus,
// and where it measures the index.
#include "baloocontroller.h"
#include "testfiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMutex>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

// The scheduler is registered under these names, and they have to be the ones the controller
// calls, or its messages would not arrive.
const QString Service = QStringLiteral("org.kde.baloo");
const QString Path = QStringLiteral("/scheduler");
const QString Interface = QStringLiteral("org.kde.baloo.scheduler");

// Records the calls it gets; takeCalls() answers after every call sent before it.
class TestScheduler : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.baloo.scheduler")
public Q_SLOTS:
    void suspend() { record(QStringLiteral("suspend")); }
    void resume() { record(QStringLiteral("resume")); }
    // Hands out the list and empties it in one step under the lock, so that each row of the test
    // starts with no calls recorded.
    QStringList takeCalls()
    {
        const QMutexLocker locker(&m_mutex);
        return std::exchange(m_calls, {});
    }

private:
    void record(const QString &call)
    {
        const QMutexLocker locker(&m_mutex);
        m_calls << call;
    }

    // Guards m_calls, whichever thread a call arrives in.
    QMutex m_mutex;
    QStringList m_calls;
};

} // namespace

// Each row of bookkeeping() sets the two flags, runs one operation, and compares the flags and the
// calls that reached the scheduler. The scheduler lives in a thread of its own, so it can answer
// while the test's thread is blocked in a call.
class BalooControllerTest : public QObject
{
    Q_OBJECT

private:
    QThread m_serviceThread;
    TestScheduler m_scheduler;

    // Blocks until the scheduler has answered. A failed call reads as an empty list.
    static QStringList takeCalls()
    {
        const QDBusReply<QStringList> reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("takeCalls")));
        return reply.value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_serviceThread.start();
        m_scheduler.moveToThread(&m_serviceThread);
        // A connection apart from sessionBus(), so that the messages travel over the bus as they
        // would between two processes.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("indexer"));
        // Registered before the service name, so that the scheduler is in place once the name can
        // be found.
        QVERIFY(bus.registerObject(Path, &m_scheduler, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(Service));
    }

    void cleanupTestCase()
    {
        // Taken off the bus first, so that no call arrives while the thread ends. The thread must
        // have finished before its QThread member is destroyed, hence the wait.
        QDBusConnection::disconnectFromBus(QStringLiteral("indexer"));
        m_serviceThread.quit();
        m_serviceThread.wait();
    }

    void bookkeeping_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<bool>("forIdle");
        QTest::addColumn<bool>("forLimit");
        QTest::addColumn<bool>("forIdleAfter");
        QTest::addColumn<bool>("forLimitAfter");
        QTest::addColumn<QStringList>("calls");

        const QStringList none;
        const QStringList suspend{"suspend"};
        const QStringList resume{"resume"};
        QTest::newRow("idle: running indexer")
            << "suspendForIdle" << false << false << false << true << false << suspend;
        QTest::newRow("idle: already suspended") << "suspendForIdle" << true << false << false << true << false << none;
        // The limit is already a reason, but the indexer runs, so it is suspended all the same:
        // the state passed in decides.
        QTest::newRow("idle: beside the limit")
            << "suspendForIdle" << false << false << true << true << true << suspend;
        QTest::newRow("idle over: suspended") << "resumeForIdle" << true << true << false << false << false << resume;
        // The flag is cleared, but a running indexer needs no call.
        QTest::newRow("idle over: running") << "resumeForIdle" << false << true << false << false << false << none;
        // The limit still asks for suspension, so only the idle flag goes and the indexer is not
        // resumed.
        QTest::newRow("idle over: limit holds") << "resumeForIdle" << true << true << true << false << true << none;
        QTest::newRow("limit: running indexer")
            << "suspendForLimit" << false << false << false << false << true << suspend;
        // Both reasons are noted even if one call, or none, was needed, so that either can end
        // without the other being forgotten.
        QTest::newRow("limit: already suspended") << "suspendForLimit" << true << true << false << true << true << none;
        QTest::newRow("limit removed") << "resumeForLimit" << false << false << true << false << false << resume;
        // The indexer's state is not asked: the limit was the only reason left.
        QTest::newRow("limit removed: running")
            << "resumeForLimit" << true << false << true << false << false << resume;
        QTest::newRow("limit removed: idle holds") << "resumeForLimit" << true << true << true << true << false << none;
    }

    void bookkeeping()
    {
        QFETCH(QString, operation);
        QFETCH(bool, suspended);
        QFETCH(bool, forIdle);
        QFETCH(bool, forLimit);
        QFETCH(bool, forIdleAfter);
        QFETCH(bool, forLimitAfter);
        QFETCH(QStringList, calls);

        BalooController controller(nullptr);
        // Set directly in the flags, so that no call goes out before the operation under test.
        controller.m_suspendedForIdle = forIdle;
        controller.m_suspendedForLimit = forLimit;
        if (operation == QLatin1String("suspendForIdle")) {
            controller.suspendForIdle(suspended);
        } else if (operation == QLatin1String("resumeForIdle")) {
            controller.resumeForIdle(suspended);
        } else if (operation == QLatin1String("suspendForLimit")) {
            controller.suspendForLimit(suspended);
        } else {
            controller.resumeForLimit();
        }
        QCOMPARE(controller.m_suspendedForIdle, forIdleAfter);
        QCOMPARE(controller.m_suspendedForLimit, forLimitAfter);
        // Also empties the scheduler's list for the next row.
        QCOMPARE(takeCalls(), calls);
    }

    void indexFile_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("dbPath");
        QTest::addColumn<qint64>("size");
        QTest::newRow("default") << false << QString() << qint64(3);
        QTest::newRow("BALOO_DB_PATH") << true << QDir::homePath() + "/index-elsewhere" << qint64(7);
        // An empty variable counts as unset, so the default file with its 3 bytes is measured.
        QTest::newRow("BALOO_DB_PATH empty") << true << QString() << qint64(3);
        // A missing index file has size 0.
        QTest::newRow("no index file") << true << QDir::homePath() + "/nothing-here" << qint64(0);
    }

    void indexFile()
    {
        QFETCH(bool, set);
        QFETCH(QString, dbPath);
        QFETCH(qint64, size);
        // Both files exist in each row and differ in length, 3 bytes against 7, so the size tells
        // which one was measured.
        writeTestFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/baloo/index", "abc");
        writeTestFile(QDir::homePath() + "/index-elsewhere/index", "abcdefg");
        if (set) {
            qputenv("BALOO_DB_PATH", QFile::encodeName(dbPath));
        } else {
            qunsetenv("BALOO_DB_PATH");
        }
        QCOMPARE(BalooController::indexSize(), size);
        // Keeps the variable from reaching whatever runs after this row.
        qunsetenv("BALOO_DB_PATH");
    }
};

QTEST_GUILESS_MAIN(BalooControllerTest)

#include "baloocontrollertest.moc"
