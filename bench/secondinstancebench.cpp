// SPDX-License-Identifier: GPL-3.0-or-later
// What a taskbar click costs: the wall time of "kivo-start-menu --toggle" as a
// second instance until it exits, beside a bare QtCore program, measured
// alternately; and the time from that start until the window is mapped.
// Also as hyperfine measures it: toggles back to back, without waiting for the
// window in between, so that a toggle meets a menu still busy showing or
// hiding itself; compared by their means.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 -- build/bin/secondinstancebench [rounds]

#include "benchtools.h"

#include <QProcess>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, atoi(argv[1])) : 40;
    const QByteArray menu = QByteArrayLiteral(KIVO_START_MENU);
    const QByteArray bare = QByteArrayLiteral(KIVO_BARE_QTCORE);

    MapWatcher watcher;
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QString::fromUtf8(menu), {QStringLiteral("--hidden")});
    while (!instanceListens()) {
        QThread::msleep(5);
    }
    runOnce({menu.constData(), "--hidden"}); // returns once the first instance is up

    std::vector<double> secondTimes;
    std::vector<double> bareTimes;
    std::vector<double> laterMaps;
    double firstMap = -1;
    for (int round = 0; round < rounds; ++round) {
        bareTimes.push_back(runOnce({bare.constData()}));
        const int mapsBefore = watcher.maps();
        Clock::time_point started;
        secondTimes.push_back(runOnce({menu.constData(), "--toggle"}, &started));
        if (round % 2 == 0) { // this toggle shows the window
            Clock::time_point mapped;
            if (!watcher.waitForMap(mapsBefore, &mapped)) {
                std::fprintf(stderr, "the window was not mapped in round %d\n", round);
                return 1;
            }
            const double latency = millisecondsSince(started, mapped);
            if (firstMap < 0) {
                firstMap = latency;
            } else {
                laterMaps.push_back(latency);
            }
        } else {
            QThread::msleep(50); // the window is gone before the next round shows it again
        }
    }
    // Back to back, in blocks of ten, alternating with the bare program.
    std::vector<double> backToBack;
    std::vector<double> bareBlocks;
    for (int block = 0; block < rounds / 5; ++block) {
        for (int run = 0; run < 10; ++run) {
            bareBlocks.push_back(runOnce({bare.constData()}));
        }
        for (int run = 0; run < 10; ++run) {
            backToBack.push_back(runOnce({menu.constData(), "--toggle"}));
        }
    }
    runOnce({menu.constData(), "--quit"});
    first.waitForFinished();

    const double second = median(secondTimes);
    const double floor = median(bareTimes);
    std::printf("second instance (--toggle) until exit: median %.2f ms over %d runs\n", second, rounds);
    std::printf("bare QtCore program:                   median %.2f ms over %d runs\n", floor, rounds);
    std::printf("ratio:                                 %.2f (goal: at most 1.5)\n", second / floor);
    std::printf("back to back, as hyperfine runs it: --toggle mean %.2f ms (median %.2f, p90 %.2f), bare mean %.2f ms "
                "(median %.2f, p90 %.2f) over %zu runs each\n",
        mean(backToBack), median(backToBack), percentile(backToBack, 0.9), mean(bareBlocks), median(bareBlocks),
        percentile(bareBlocks, 0.9), backToBack.size());
    std::printf("back to back, ratio of the means:     %.2f (goal: under 1.3 on 2 cores)\n",
        mean(backToBack) / mean(bareBlocks));
    std::printf("second start to window mapped, first opening: %.2f ms\n", firstMap);
    std::printf("second start to window mapped, later openings: median %.2f ms over %zu (goal: within 20 ms)\n",
        median(laterMaps), laterMaps.size());
    return 0;
}
