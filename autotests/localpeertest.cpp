// SPDX-License-Identifier: GPL-3.0-or-later
#include "localpeer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
