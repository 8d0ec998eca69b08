// SPDX-License-Identifier: GPL-3.0-or-later
// A frame asked for is drawn once the event being handled is done, not after the platform's idle wait.
#include "framescheduler.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

class FrameSchedulerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software); }

    void rendersOncePerEvent()
    {
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        QTRY_VERIFY(swapped.count() > 0);

        FrameScheduler scheduler;
        // A change whose frame the platform would draw only after its wait.
        window.setColor(Qt::red);
        swapped.clear();
        scheduler.renderSoon(&window);
        scheduler.renderSoon(&window);
        QCOMPARE(swapped.count(), 0);
        QCoreApplication::sendPostedEvents(&scheduler, QEvent::MetaCall);
        QCOMPARE(swapped.count(), 1);

        // Another change after that frame: drawn at once again.
        window.setColor(Qt::blue);
        scheduler.renderSoon(&window);
        QCoreApplication::sendPostedEvents(&scheduler, QEvent::MetaCall);
        QCOMPARE(swapped.count(), 2);
    }

    void hiddenOrGoneWindows()
    {
        FrameScheduler scheduler;
        QQuickWindow hidden;
        auto *gone = new QQuickWindow;
        gone->show();
        QVERIFY(QTest::qWaitForWindowExposed(gone));
        QSignalSpy swapped(&hidden, &QQuickWindow::frameSwapped);
        scheduler.renderSoon(&hidden);
        scheduler.renderSoon(gone);
        scheduler.renderSoon(nullptr);
        delete gone;
        QCoreApplication::sendPostedEvents(&scheduler, QEvent::MetaCall);
        QCOMPARE(swapped.count(), 0);
    }
};

QTEST_MAIN(FrameSchedulerTest)

#include "frameschedulertest.moc"
