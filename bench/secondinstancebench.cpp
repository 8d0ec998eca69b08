// SPDX-License-Identifier: GPL-3.0-or-later
// What a taskbar click costs: the wall time of "kivo-start-menu --toggle" as a
// second instance until it exits, beside a bare QtCore program, measured
// alternately; and the time from that start until the window is mapped.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 -- build/bin/secondinstancebench [rounds]

#include "instancesocket.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Runs a program to its end; returns the start time and the wall time in ms.
double runOnce(const std::vector<const char *> &command, Clock::time_point *startedAt = nullptr)
{
    std::vector<char *> argv;
    for (const char *part : command) {
        argv.push_back(const_cast<char *>(part));
    }
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (startedAt) {
        *startedAt = start;
    }
    return millisecondsSince(start);
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Notes the time of every window mapped on the root window, as it arrives.
class MapWatcher
{
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "no X server\n");
            std::exit(1);
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_thread = QThread::create([this] {
            while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
                if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                    m_lastMap.store(Clock::now().time_since_epoch().count());
                    ++m_maps;
                }
                free(event);
            }
        });
        m_thread->start();
    }

    int maps() const { return m_maps.load(); }

    // Waits for the map after @p count earlier ones; its time, or none after 5 s.
    bool waitForMap(int count, Clock::time_point *when) const
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (m_maps.load() <= count) {
            if (Clock::now() > deadline) {
                return false;
            }
            QThread::usleep(100);
        }
        *when = Clock::time_point(Clock::duration(m_lastMap.load()));
        return true;
    }

private:
    xcb_connection_t *m_connection;
    QThread *m_thread = nullptr;
    std::atomic<int> m_maps{0};
    std::atomic<Clock::rep> m_lastMap{0};
};

} // namespace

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
        }
    }
    runOnce({menu.constData(), "--quit"});
    first.waitForFinished();

    const double second = median(secondTimes);
    const double floor = median(bareTimes);
    std::printf("second instance (--toggle) until exit: median %.2f ms over %d runs\n", second, rounds);
    std::printf("bare QtCore program:                   median %.2f ms over %d runs\n", floor, rounds);
    std::printf("ratio:                                 %.2f (goal: at most 1.5)\n", second / floor);
    std::printf("second start to window mapped, first opening: %.2f ms\n", firstMap);
    std::printf("second start to window mapped, later openings: median %.2f ms over %zu (goal: within 20 ms)\n",
                median(laterMaps), laterMaps.size());
    return 0;
}
