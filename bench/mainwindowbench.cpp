// SPDX-License-Identifier: GPL-3.0-or-later
// What opening the menu costs: the time from a second instance's --toggle
// until the window is mapped with its first row drawn, for the first and the
// later openings, and the first instance's resident memory idle, after the
// first opening and after 100 open/close cycles.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 -- build/bin/mainwindowbench [rounds]

#include "benchtools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace {

// The first row's icon, in window coordinates: border, header, list margins.
constexpr int IconX = 1 + 100 + 1 + 16 + 8;
constexpr int IconY = 1 + 88 + 8 + 4;
constexpr int IconSize = 32;

// The pixels of the window's region; empty while it cannot be read.
std::vector<uint8_t> pixels(xcb_connection_t *connection, xcb_window_t window, int x, int y, int size)
{
    const xcb_get_image_cookie_t cookie
        = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, size, size, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &free);
    if (!reply) {
        return {};
    }
    const uint8_t *data = xcb_get_image_data(reply.get());
    return std::vector<uint8_t>(data, data + xcb_get_image_data_length(reply.get()));
}

// Whether the icon area shows more than one colour: the row is drawn.
bool firstRowDrawn(xcb_connection_t *connection, xcb_window_t window)
{
    const std::vector<uint8_t> image = pixels(connection, window, IconX, IconY, IconSize);
    for (size_t i = 4; i + 3 < image.size(); i += 4) {
        if (image[i] != image[0] || image[i + 1] != image[1] || image[i + 2] != image[2]) {
            return true;
        }
    }
    return false;
}

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(status.readAll());
    return QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(text).captured(1).toDouble() / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, atoi(argv[1])) : 20;
    const QByteArray menu = QByteArrayLiteral(KIVO_START_MENU);

    MapWatcher watcher;
    // Reading images needs a connection of its own: the watcher's thread waits on its one.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QString::fromUtf8(menu), {QStringLiteral("--hidden")});
    while (!instanceListens()) {
        QThread::msleep(5);
    }
    runOnce({menu.constData(), "--hidden"});
    QThread::sleep(2); // the menu directory and the models settle
    const double idle = residentMegabytes(first.processId());

    // One opening: the latency until the first row is drawn; the window stays open.
    auto open = [&](double *latency) {
        const int mapsBefore = watcher.maps();
        Clock::time_point started;
        runOnce({menu.constData(), "--toggle"}, &started);
        Clock::time_point mapped;
        if (!watcher.waitForMap(mapsBefore, &mapped)) {
            std::fprintf(stderr, "the window was not mapped\n");
            std::exit(1);
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (!firstRowDrawn(connection, watcher.lastWindow())) {
            if (Clock::now() > deadline) {
                std::fprintf(stderr, "the first row was not drawn\n");
                std::exit(1);
            }
            QThread::usleep(200);
        }
        if (latency) {
            *latency = millisecondsSince(started);
        }
    };
    auto close = [&] {
        runOnce({menu.constData(), "--toggle"});
        QThread::msleep(50);
    };

    double firstOpening = 0;
    open(&firstOpening);
    const double afterFirst = residentMegabytes(first.processId());
    close();
    std::vector<double> later;
    for (int round = 0; round < rounds; ++round) {
        double latency = 0;
        open(&latency);
        later.push_back(latency);
        close();
    }
    const double beforeCycles = residentMegabytes(first.processId());
    for (int cycle = 0; cycle < 100; ++cycle) {
        open(nullptr);
        close();
    }
    const double afterCycles = residentMegabytes(first.processId());
    runOnce({menu.constData(), "--quit"});
    first.waitForFinished();

    std::printf("toggle to first row drawn, first opening:  %.1f ms (goal: within 250 ms)\n", firstOpening);
    std::printf("toggle to first row drawn, later openings: median %.1f ms over %d (goal: within 20 ms)\n",
        median(later), rounds);
    std::printf("resident memory idle:                      %.1f MB (goal: at most 60 MB)\n", idle);
    std::printf("resident memory after the first opening:   %.1f MB (goal: at most 25 MB more)\n", afterFirst);
    std::printf("resident memory over 100 open/close cycles: %.1f MB -> %.1f MB (goal: at most 1 MB growth)\n",
        beforeCycles, afterCycles);
    return 0;
}
