// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up runs only while the window is hidden, a while after a hiding,
// and one that a showing put off runs at the next hiding.
#include "hiddencleanup.h"

#include <QTest>
#include <QWindow>

class HiddenCleanupTest : public QObject
{
    Q_OBJECT

private:
    // Longer than any test takes: a clean-up seen came from a hiding, not from the delay.
    static constexpr int LongDelayMs = 600000;

private Q_SLOTS:
    void runsAfterTheDelayWhileHidden()
    {
        QWindow window;
        int runs = 0;
        HiddenCleanup cleanup(&window, 50, [&runs] { ++runs; });
        cleanup.schedule();
        QTRY_COMPARE(runs, 1);

        // Hidden long enough after a hiding: once, after the delay.
        window.show();
        window.hide();
        QTRY_COMPARE(runs, 2);
        QTest::qWait(200);
        QCOMPARE(runs, 2);
    }

    void neverWhileShown()
    {
        QWindow window;
        int runs = 0;
        HiddenCleanup cleanup(&window, 50, [&runs] { ++runs; });
        cleanup.schedule();
        window.show();
        QTest::qWait(200);
        QCOMPARE(runs, 0);
    }

    void putOffByAShowingRunsAtTheNextHiding()
    {
        QWindow window;
        int runs = 0;
        bool shownAtRun = false;
        HiddenCleanup cleanup(&window, LongDelayMs, [&] {
            ++runs;
            shownAtRun = shownAtRun || window.isVisible();
        });
        // The user opens and closes the menu again and again, faster than the delay.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            window.show();
            window.hide();
            QCoreApplication::sendPostedEvents(&cleanup, QEvent::MetaCall);
            QCOMPARE(runs, cycle - 1);
        }
        // A showing before the queued run puts it off again.
        window.show();
        window.hide();
        window.show();
        QCoreApplication::sendPostedEvents(&cleanup, QEvent::MetaCall);
        QCOMPARE(runs, 2);
        window.hide();
        QCoreApplication::sendPostedEvents(&cleanup, QEvent::MetaCall);
        QCOMPARE(runs, 3);
        QVERIFY(!shownAtRun);
    }
};

QTEST_MAIN(HiddenCleanupTest)

#include "hiddencleanuptest.moc"
