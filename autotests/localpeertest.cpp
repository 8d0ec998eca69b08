// SPDX-License-Identifier: GPL-3.0-or-later
#include "localpeer.h"
#include "stderrcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A connection to @p path that sends nothing, as a stuck or hostile program holds it.
int connectIdle(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool closedByPeer(int fd)
{
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

class LocalPeerTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_runtime;

    // Sends from a pool thread, so that the primary in this thread can take it.
    static QFuture<bool> sendAside(LocalPeer &client, const QString &message, int timeout = 5000)
    {
        return QtConcurrent::run([&client, message, timeout] { return client.sendMessage(message, timeout); });
    }

    // A new primary and a client; whether the message arrives whole and the client hears so.
    static void deliver(const QString &message)
    {
        LocalPeer primary;
        QVERIFY(!primary.isClient());
        primary.startReceiving();
        QSignalSpy received(&primary, &LocalPeer::messageReceived);

        LocalPeer client;
        QVERIFY(client.isClient());
        const QFuture<bool> sent = sendAside(client, message);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), message);
        QTRY_VERIFY(sent.isFinished());
        QVERIFY(sent.result());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void oneBecomesPrimary()
    {
        LocalPeer first;
        LocalPeer second;
        QVERIFY(!first.isClient());
        QVERIFY(second.isClient());
        QVERIFY(second.isClient()); // decided once
        QCOMPARE(first.socketPath(), second.socketPath());
        QVERIFY(first.socketPath().startsWith(m_runtime.path()));

        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 077, 0u);
    }

    void messagesArriveWhole_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("arguments") << QStringLiteral("kivo-start-menu|--toggle|-p|1");
        QTest::newRow("empty") << QString();
        QTest::newRow("not ASCII") << QStringLiteral("kivo-start-menu|-q|Grüße aus Köln ✓");
        QTest::newRow("larger than a socket buffer") << QString(300000, QLatin1Char('x'));
    }

    void messagesArriveWhole()
    {
        QFETCH(QString, message);
        deliver(message);
    }

    // Connections made before the primary listens to its event loop wait in the queue.
    void earlyMessagesAreKept()
    {
        LocalPeer primary;
        QVERIFY(!primary.isClient());
        QSignalSpy received(&primary, &LocalPeer::messageReceived);
        LocalPeer first;
        LocalPeer second;
        QVERIFY(first.isClient() && second.isClient());
        const QFuture<bool> a = sendAside(first, QStringLiteral("a"));
        const QFuture<bool> b = sendAside(second, QStringLiteral("b"));
        primary.startReceiving();
        QTRY_COMPARE(received.count(), 2);
        QStringList messages{received.at(0).first().toString(), received.at(1).first().toString()};
        messages.sort();
        QCOMPARE(messages, (QStringList{"a", "b"}));
        QTRY_VERIFY(a.isFinished() && b.isFinished());
        QVERIFY(a.result() && b.result());
    }

    // A crashed primary leaves its socket behind; the next one takes over.
    void staleSocketIsReplaced()
    {
        QString path;
        {
            LocalPeer probe;
            path = probe.socketPath();
        }
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(stale); // bound, never listening, file left behind
        QVERIFY(QFileInfo::exists(path));
        deliver(QStringLiteral("hello"));
    }

    // A primary that never takes the message (hung, or just ending) costs the sender its time-out, no more.
    void hungPrimaryTimesOut()
    {
        LocalPeer primary;
        QVERIFY(!primary.isClient());
        LocalPeer client;
        QVERIFY(client.isClient());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!client.sendMessage(QStringLiteral("lost"), 300));
        QVERIFY(timer.elapsed() >= 290);
        QVERIFY(timer.elapsed() < 3000);
    }

    // Idle connections, as many as a hostile program likes, cost a sender nothing
    // and are closed after their deadline.
    void idleConnectionsKeepNoMessageOut()
    {
        LocalPeer primary;
        QVERIFY(!primary.isClient());
        primary.startReceiving();
        QSignalSpy received(&primary, &LocalPeer::messageReceived);
        QVector<int> idle;
        for (int i = 0; i < 300; ++i) {
            idle << connectIdle(primary.socketPath());
            QVERIFY(idle.last() >= 0);
            QCoreApplication::processEvents();
        }
        LocalPeer client;
        QVERIFY(client.isClient());
        QElapsedTimer timer;
        timer.start();
        const QFuture<bool> sent = sendAside(client, QStringLiteral("through"));
        QTRY_COMPARE(received.count(), 1);
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QTRY_VERIFY(sent.isFinished() && sent.result());
        QTRY_COMPARE_WITH_TIMEOUT(std::count_if(idle.cbegin(), idle.cend(), closedByPeer), idle.size(), 15000);
        for (const int fd : qAsConst(idle)) {
            ::close(fd);
        }
    }

    // Out of file descriptors, the primary waits for them instead of spinning
    // on its listening socket, and takes the waiting connections once it can.
    void outOfDescriptorsDoesNotSpin()
    {
        LocalPeer primary;
        QVERIFY(!primary.isClient());
        primary.startReceiving();
        QVector<int> idle;
        for (int i = 0; i < 20; ++i) {
            idle << connectIdle(primary.socketPath());
        }
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        int highest = 0;
        for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System)) {
            highest = qMax(highest, name.toInt());
        }
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(highest + 1);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
        QVector<int> fillers; // take every free number below the limit
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
            fillers << fd;
        }

        const double cpuBefore = processCpuSeconds();
        QTest::qWait(1000); // the span measured; the receiving thread runs meanwhile
        const double cpu = processCpuSeconds() - cpuBefore;

        for (const int fd : qAsConst(fillers)) {
            ::close(fd);
        }
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY2(cpu < 0.5, qPrintable(QStringLiteral("%1 s of CPU in 1 s").arg(cpu)));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(idle.cbegin(), idle.cend(), closedByPeer), 15000);
        for (const int fd : qAsConst(idle)) {
            ::close(fd);
        }
    }

    // Without a runtime folder of the user's own the socket goes to a private
    // folder in the cache, which no other user can have made first, and the
    // primary says so once.
    void fallbackFolderIsPrivate_data()
    {
        QTest::addColumn<bool>("unset");
        QTest::newRow("no runtime folder") << true;
        QTest::newRow("runtime folder open to others") << false;
    }

    void fallbackFolderIsPrivate()
    {
        QFETCH(bool, unset);
        if (unset) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0755);
        }
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

        StderrCapture stderrText;
        {
            LocalPeer primary;
            QVERIFY(!primary.isClient());
            QCOMPARE(
                QFileInfo(primary.socketPath()).path(), cache.path() + QStringLiteral("/kivo-start-menu/instance"));
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(primary.socketPath()).path()).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, 0700u);
            LocalPeer second;
            QVERIFY(second.isClient());
            QCOMPARE(stderrText.text().count(QStringLiteral("the instance socket is in")), 1);
            QVERIFY(stderrText.text().contains(QFileInfo(primary.socketPath()).path()));
        }
        deliver(QStringLiteral("still one menu"));
        qunsetenv("XDG_CACHE_HOME");
    }

    void primaryGoneAfterDestruction()
    {
        QString path;
        {
            LocalPeer primary;
            QVERIFY(!primary.isClient());
            path = primary.socketPath();
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        LocalPeer next;
        QVERIFY(!next.isClient());
    }
};

QTEST_GUILESS_MAIN(LocalPeerTest)
#include "localpeertest.moc"
