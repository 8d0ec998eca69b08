// SPDX-License-Identifier: GPL-3.0-or-later
// The menu without a session bus it can use: nothing at the bus address, or
// a daemon that takes connections and never answers. It starts, opens with
// its rows and follows the taskbar at once, and says so in one debug line.

#include "menuprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_E2E_FIXTURE);

// Below the 25 s that Qt waits for a bus daemon's answer, with room for a busy machine.
constexpr int ShownWithinMs = 20000;

// The first row of the main column, in window coordinates.
const QRect FirstRowArea(1 + 100, 1 + 88 + 8, 348, 40);

// Whether something is drawn in the area: text and icons bring colours of their own.
bool drawn(const QImage &picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width() && colours.size() < 3; ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    return colours.size() >= 3;
}

} // namespace

class SessionBusTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_silentBus = -1;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString data = m_dir.filePath("data");
        QVERIFY(QDir().mkpath(data + "/applications"));
        for (const QString &name : QDir(Fixture).entryList({"*.desktop"})) {
            QVERIFY(QFile::copy(Fixture + "/" + name, data + "/applications/" + name));
        }
        QVERIFY(useDataFolder(data));

        // Listens and never takes a connection: the kernel accepts it, and the daemon stays silent.
        m_silentBus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(m_silentBus >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_dir.filePath("silent-bus"));
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        QCOMPARE(::bind(m_silentBus, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(m_silentBus, 16), 0);
    }

    void cleanupTestCase() { ::close(m_silentBus); }

    void worksWithoutTheBus_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::newRow("nothing at the address") << "unix:path=" + m_dir.filePath("no-bus");
        QTest::newRow("a daemon that never answers") << "unix:path=" + m_dir.filePath("silent-bus");
    }

    void worksWithoutTheBus()
    {
        QFETCH(QString, bus);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        QProcess menu;
        menu.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        menu.start(Menu, {"--debug", "--hidden"});
        QVERIFY(menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);

        // The taskbar's clicks: the window opens with the menu's rows and closes again.
        run(Menu, {"--toggle"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        const QString window = visibleWindows().constFirst();
        QTRY_VERIFY_WITH_TIMEOUT(drawn(grab(window).copy(FirstRowArea)), Timeout);
        QVERIFY2(clock.elapsed() < ShownWithinMs, qPrintable(QString::number(clock.elapsed()) + " ms"));
        run(Menu, {"--toggle"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);

        quit(Menu, menu);
        const QStringList lines = QString::fromUtf8(menu.readAllStandardError()).split('\n');
        QCOMPARE(lines.filter("session bus", Qt::CaseInsensitive).size(), 1);
        QCOMPARE(lines.filter("No session bus").size(), 1);
    }
};

QTEST_GUILESS_MAIN(SessionBusTest)
#include "sessionbustest.moc"
