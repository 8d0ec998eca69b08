// SPDX-License-Identifier: GPL-3.0-or-later
// Timing helpers of the benchmarks that drive the start menu on an X server.
#pragma once

#include "menuprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using MenuProcess::instanceListens;

namespace {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Runs a program to its end; returns the start time and the wall time in ms.
inline double runOnce(const std::vector<const char *> &command, Clock::time_point *startedAt = nullptr)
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

inline double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (const double value : values) {
        sum += value;
    }
    return values.empty() ? 0 : sum / double(values.size());
}

// The value that @p fraction of the values do not exceed (nearest rank).
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

// The pixels of a window's region; empty while it cannot be read.
inline std::vector<uint8_t> pixels(
    xcb_connection_t *connection, xcb_window_t window, int x, int y, int width, int height)
{
    const xcb_get_image_cookie_t cookie
        = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &free);
    if (!reply) {
        return {};
    }
    const uint8_t *data = xcb_get_image_data(reply.get());
    return std::vector<uint8_t>(data, data + xcb_get_image_data_length(reply.get()));
}

// The CPU time the process has used, in clock ticks.
inline long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    stat.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() > 15 ? fields.at(13).toLong() + fields.at(14).toLong() : 0;
}

// Whether the process has a child running, such as the KService database's rebuild.
inline bool hasChildren(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

// The process has settled when it used no CPU for 1.5 s and no child of its
// runs: the menu builds its menu directory after a pause of a second, and its
// content after that; it waits idle for the KService database's rebuild, which
// takes longer than that on two busy cores.
inline void waitUntilIdle(qint64 pid)
{
    long before = cpuTicks(pid);
    for (int quiet = 0; quiet < 15;) {
        QThread::msleep(100);
        const long now = cpuTicks(pid);
        quiet = now == before && !hasChildren(pid) ? quiet + 1 : 0;
        before = now;
    }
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
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY; // maps and size changes of top-level windows
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_thread = QThread::create([this] {
            while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
                const int type = event->response_type & ~0x80;
                if (type == XCB_MAP_NOTIFY) {
                    m_lastMap.store(Clock::now().time_since_epoch().count());
                    m_lastWindow.store(reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
                    ++m_maps;
                } else if (type == XCB_CONFIGURE_NOTIFY) {
                    const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
                    if (configure->window == m_lastWindow.load() && configure->width != m_width.load()) {
                        m_width.store(configure->width);
                        m_lastResize.store(Clock::now().time_since_epoch().count());
                        ++m_resizes;
                    }
                }
                free(event);
            }
        });
        m_thread->start();
    }

    int maps() const { return m_maps.load(); }
    int resizes() const { return m_resizes.load(); }
    xcb_window_t lastWindow() const { return m_lastWindow.load(); }
    xcb_connection_t *connection() const { return m_connection; }

    // Waits for the map after @p count earlier ones; its time, or none after 5 s.
    bool waitForMap(int count, Clock::time_point *when) const { return waitFor(m_maps, count, m_lastMap, when); }
    // Waits for the width change after @p count earlier ones; its time, or none after 5 s.
    bool waitForResize(int count, Clock::time_point *when) const
    {
        return waitFor(m_resizes, count, m_lastResize, when);
    }

private:
    static bool waitFor(
        const std::atomic<int> &events, int count, const std::atomic<Clock::rep> &last, Clock::time_point *when)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (events.load() <= count) {
            if (Clock::now() > deadline) {
                return false;
            }
            QThread::usleep(100);
        }
        *when = Clock::time_point(Clock::duration(last.load()));
        return true;
    }

    xcb_connection_t *m_connection;
    QThread *m_thread = nullptr;
    std::atomic<int> m_maps{0};
    std::atomic<Clock::rep> m_lastMap{0};
    std::atomic<xcb_window_t> m_lastWindow{0};
    std::atomic<int> m_resizes{0};
    std::atomic<int> m_width{0};
    std::atomic<Clock::rep> m_lastResize{0};
};

} // namespace
