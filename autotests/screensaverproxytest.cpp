// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver proxy against a screen saver of the test's own on the
// private session bus.
#include "screensaverproxy.h"
#include "testscreensaver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class ScreenSaverProxyTest : public QObject
{
    Q_OBJECT

private:
    TestScreenSaver m_screenSaver;

private Q_SLOTS:
    void cleanup() { m_screenSaver.stop(); }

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
            QVERIFY(m_screenSaver.start(active));
        }
        ScreenSaverProxy proxy;
        QSignalSpy changed(&proxy, &ScreenSaverProxy::activeChanged);
        QVERIFY(changed.wait());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.constFirst().constFirst().toBool(), active);
        QCOMPARE(proxy.active(), active);
    }

    // A screen saver that does not answer holds nothing up; its answer comes later.
    void hangingService()
    {
        QVERIFY(m_screenSaver.start(true));
        m_screenSaver.hold();
        QElapsedTimer timer;
        timer.start();
        ScreenSaverProxy proxy;
        // Far below D-Bus's time-out of 25 s, which a proxy that waited would take.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QSignalSpy changed(&proxy, &ScreenSaverProxy::activeChanged);
        m_screenSaver.release();
        QVERIFY(changed.wait());
        QVERIFY(proxy.active());
    }

    void followsTheScreenSaver()
    {
        QVERIFY(m_screenSaver.start(false));
        ScreenSaverProxy proxy;
        QSignalSpy changed(&proxy, &ScreenSaverProxy::activeChanged);
        QVERIFY(changed.wait());

        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QTRY_COMPARE(changed.count(), 2);
        QVERIFY(proxy.active());
        QVERIFY(changed.constLast().constFirst().toBool());

        // No change, no signal: the next one comes only for the real change.
        QVERIFY(m_screenSaver.sendActiveChanged(true));
        QVERIFY(m_screenSaver.sendActiveChanged(false));
        QTRY_COMPARE(changed.count(), 3);
        QVERIFY(!proxy.active());
        QVERIFY(!changed.constLast().constFirst().toBool());
    }
};

QTEST_GUILESS_MAIN(ScreenSaverProxyTest)

#include "screensaverproxytest.moc"
