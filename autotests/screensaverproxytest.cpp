// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver proxy against a screen saver of the test's own on the
// private session bus. The service answers on a thread of its own, since the
// proxy's interface object asks the service synchronously when it is made.
#include "screensaverproxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/ScreenSaver");
} // namespace

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(bool active)
        : m_active(active)
    { }

public Q_SLOTS:
    bool GetActive() const { return m_active; }

private:
    const bool m_active;
};

class ScreenSaverProxyTest : public QObject
{
    Q_OBJECT

private:
    QThread m_serviceThread;
    std::unique_ptr<FakeScreenSaver> m_screenSaver;

    QDBusConnection serviceBus() const
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screensaver-service"));
    }

    void startService(bool active)
    {
        m_screenSaver = std::make_unique<FakeScreenSaver>(active);
        m_screenSaver->moveToThread(&m_serviceThread);
        QDBusConnection bus = serviceBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(Path, m_screenSaver.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(Service));
    }

    void sendActiveChanged(bool active)
    {
        QDBusMessage signal = QDBusMessage::createSignal(Path, Service, QStringLiteral("ActiveChanged"));
        signal << active;
        QVERIFY(serviceBus().send(signal));
    }

private Q_SLOTS:
    void initTestCase() { m_serviceThread.start(); }

    void cleanup()
    {
        QDBusConnection bus = serviceBus();
        bus.unregisterService(Service);
        bus.unregisterObject(Path);
        m_screenSaver.reset();
    }

    void cleanupTestCase()
    {
        m_serviceThread.quit();
        m_serviceThread.wait();
    }

    void firstAnswer_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true << true;
        QTest::newRow("inactive") << true << false;
        QTest::newRow("no service") << false << false;
    }

    // The first answer is always announced, changed or not.
    void firstAnswer()
    {
        QFETCH(bool, service);
        QFETCH(bool, active);
        if (service) {
            startService(active);
        }
        ScreenSaverProxy proxy;
        QSignalSpy changed(&proxy, &ScreenSaverProxy::activeChanged);
        QVERIFY(changed.wait());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.constFirst().constFirst().toBool(), active);
        QCOMPARE(proxy.active(), active);
    }

    void followsTheScreenSaver()
    {
        startService(false);
        ScreenSaverProxy proxy;
        QSignalSpy changed(&proxy, &ScreenSaverProxy::activeChanged);
        QVERIFY(changed.wait());

        sendActiveChanged(true);
        QTRY_COMPARE(changed.count(), 2);
        QVERIFY(proxy.active());
        QVERIFY(changed.constLast().constFirst().toBool());

        // No change, no signal: the next one comes only for the real change.
        sendActiveChanged(true);
        sendActiveChanged(false);
        QTRY_COMPARE(changed.count(), 3);
        QVERIFY(!proxy.active());
        QVERIFY(!changed.constLast().constFirst().toBool());
    }
};

QTEST_GUILESS_MAIN(ScreenSaverProxyTest)

#include "screensaverproxytest.moc"
