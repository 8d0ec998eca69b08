// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbusprobe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Checks how SessionBusProbe judges a session bus address: whether a program would hang there or
// learn its fate within a time limit. initTestCase opens two sockets that listen but never reply,
// one at a path and one in the abstract namespace, and the tests offer their addresses, alone or
// in lists, through the environment. That environment belongs to the whole process, so the tests
// that change it put the session's own values back.
constexpr int TimeoutMs = 300;

// A socket that listens and never takes a connection; @p abstract: in the abstract namespace.
int listenSilently(const QByteArray &name, bool abstract)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a null byte. The zeroed structure supplies it, so the name is
    // copied one byte further in.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
    // Every byte within this length belongs to an abstract name, so passing the size of the whole
    // structure would bind a different name, padded with zeros.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()) + (abstract ? 1 : 0));
    // The kernel completes connections into the backlog without accept(), so a client connects at
    // once and then waits for a reply in vain.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0) {
        qFatal("cannot listen on %s", name.constData());
    }
    return fd;
}

} // namespace

class SessionBusProbeTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_bus; // the test session's own bus
    QByteArray m_silent;
    QByteArray m_abstract;
    QList<int> m_sockets;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(!m_bus.isEmpty());
        m_silent = QFile::encodeName(m_dir.filePath("silent bus"));
        // Abstract names have no folder to keep them apart, so the process id separates test runs
        // at the same time.
        m_abstract = "kivo-silent-bus-" + QByteArray::number(QCoreApplication::applicationPid());
        m_sockets << listenSilently(m_silent, false) << listenSilently(m_abstract, true);
    }

    void cleanupTestCase()
    {
        for (const int fd : qAsConst(m_sockets)) {
            ::close(fd);
        }
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("answers");
        const QByteArray silent = "unix:path=" + QByteArray(m_silent).replace(" ", "%20");
        QTest::newRow("the session's bus") << m_bus << true;
        // A connection that fails at once counts as an answer: only waiting without end is the
        // trouble.
        QTest::newRow("nothing at the path") << QByteArray("unix:path=/nonexistent/bus") << true;
        QTest::newRow("silent, escaped path") << silent << false;
        QTest::newRow("silent, abstract") << "unix:abstract=" + m_abstract << false;
        // The addresses of a list are tried in order, so the silent one decides here, and below it
        // is not reached.
        QTest::newRow("silent after nothing") << "unix:path=/nonexistent/bus;" + silent << false;
        QTest::newRow("the bus before a silent one") << m_bus + ";" + silent << true;
        QTest::newRow("other transport") << QByteArray("tcp:host=localhost,port=1") << true;
        QTest::newRow("disabled") << QByteArray("disabled:") << true;
        QTest::newRow("garbage") << QByteArray("unix:path") << true;
    }

    void answers()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, answers);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(SessionBusProbe::answers(TimeoutMs), answers);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
        QVERIFY(clock.elapsed() < 10 * TimeoutMs);
    }

    void withoutAddressAsksTheRuntimeFolder()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        QVERIFY(SessionBusProbe::answers(TimeoutMs)); // no "bus" there
        // Without an address the socket "bus" in the runtime folder is used; this link leads it to
        // the silent one.
        QVERIFY(QFile::link(QFile::decodeName(m_silent), m_dir.filePath("bus")));
        QVERIFY(!SessionBusProbe::answers(TimeoutMs));
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
    }

    // Last: the process keeps its one session bus connection.
    void connectsToNoBus()
    {
        SessionBusProbe::connectToNoBus();
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), m_bus); // for the programs that the menu starts
        QVERIFY(SessionBusProbe::noBusReason().contains("does not answer"));
    }
};

QTEST_GUILESS_MAIN(SessionBusProbeTest)
#include "sessionbusprobetest.moc"
