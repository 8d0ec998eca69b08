// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of the menu: 1,000 openings and closings, 100 rebuilds of the
// menu directory (an application installed and removed), and 10,000 command
// messages of random options and bytes with a well-formed --hide and --toggle
// among them, each of which must be applied in order, and a --quit behind a
// burst of them. Prints the first instance's resident memory every 100 cycles
// and the growth of each phase. The menu executable is given as an absolute
// path: its instance is found by it.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 -- build/bin/soakbench [openings rebuilds messages [menu executable]]

#include "benchtools.h"
#include "commandserver.h"
#include "localpeer.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

namespace {

// Starts the menu as a child process, drives it with messages through one LocalPeer, and judges
// the effect from outside: by the map state of its window on the X server, the files in its menu
// directory and the resident memory of its process. All three phases run against the same process,
// so each takes a memory reading of its own before it starts or after a warm-up part. A missed
// state or a late rebuild is counted and the run goes on; the totals come at the end.
constexpr int SendTimeoutMs = 5000;

// A figure of /proc/PID/FILE, in MB.
double procMegabytes(qint64 pid, const char *file, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    status.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(status.readAll());
    return QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(QLatin1String(field)))
               .match(text)
               .captured(1)
               .toDouble()
        / 1024;
}

double residentMegabytes(qint64 pid)
{
    return procMegabytes(pid, "status", "VmRSS");
}

// Resident memory as the menu stands right after a hiding, while the user
// keeps toggling, and once it has settled: a second after a hiding the menu
// collects its JavaScript garbage and gives freed heap back, which openings
// that come sooner put off. Only the settled figures compare the same state at
// both ends; the anonymous part (heaps) tells growth from library pages read
// for the first time.
struct Reading
{
    double hidden = 0;
    double settled = 0;
    double anonymous = 0;
};

Reading readAfterHiding(qint64 pid)
{
    Reading reading;
    reading.hidden = residentMegabytes(pid);
    waitUntilIdle(pid);
    reading.settled = residentMegabytes(pid);
    reading.anonymous = procMegabytes(pid, "smaps_rollup", "Anonymous");
    return reading;
}

// Viewable means that the window and all its ancestors are mapped. A failed request, as for a
// destroyed window, gives no reply and counts as not shown. The reply is malloc'ed by xcb, hence
// free as the deleter.
bool isViewable(xcb_connection_t *connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Waits up to 5 s for the window to be shown or hidden.
bool waitForState(xcb_connection_t *connection, xcb_window_t window, bool shown)
{
    // The state is asked before the deadline is checked, so a window already in the wanted state
    // returns at once. Each turn costs a round trip to the X server and a pause of 200
    // microseconds.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (isViewable(connection, window) != shown) {
        if (Clock::now() > deadline) {
            return false;
        }
        QThread::usleep(200);
    }
    return true;
}

// A command line of random options, values and bytes; never --quit.
QString randomMessage(QRandomGenerator &random)
{
    // Options stand here beside values that may or may not suit them, so a message can leave a
    // value out, give an empty one, or give a number too large for 32 bits.
    static const QStringList words{"--toggle", "--hide", "--hidden", "--search-only", "-q", "--query", "-m", "-p", "-s",
        "--size", "--position", "--monitor", "--settings", "-d", "--help", "-h", "--unknown", "-", "--", "|", "\\", "",
        "0", "3", "-1", "99999999999", "HDMI-1", "abc", "Grüße", "a|b"};
    QStringList arguments{QStringLiteral("kivo-start-menu")};
    // From 0 to 7 arguments follow the program name.
    const int count = random.bounded(8);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(4) == 0) {
            // About one argument in four is 1 to 39 random bytes. The bytes run from 1 to 255, so
            // no null gets in, and fromUtf8() puts a replacement character where they are not
            // valid UTF-8.
            QByteArray bytes(random.bounded(1, 40), '\0');
            for (char &c : bytes) {
                c = char(random.bounded(1, 256));
            }
            arguments << QString::fromUtf8(bytes);
        } else {
            arguments << words.at(random.bounded(words.size()));
        }
    }
    return CommandServer::joinArguments(arguments);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int openings = argc > 1 ? atoi(argv[1]) : 1000;
    const int rebuilds = argc > 2 ? atoi(argv[2]) : 100;
    const int messages = argc > 3 ? atoi(argv[3]) : 10000;
    const QByteArray menu = argc > 4 ? QByteArray(argv[4]) : QByteArrayLiteral(KIVO_START_MENU);

    // The menu watches the application folders that exist when it starts.
    const QString installed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/kivo-soak.desktop");
    QDir().mkpath(QFileInfo(installed).path());

    MapWatcher watcher;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.setStandardOutputFile(QProcess::nullDevice()); // parse errors of the random messages
    first.start(QString::fromUtf8(menu), {QStringLiteral("--hidden")});
    while (!instanceListens()) {
        QThread::msleep(5);
    }
    LocalPeer peer(QString::fromUtf8(menu));
    if (!peer.isClient()) {
        std::fprintf(stderr, "no running menu\n");
        return 1;
    }
    auto send = [&](const QStringList &arguments) {
        if (!peer.sendMessage(CommandServer::joinArguments(QStringList{QStringLiteral("kivo-start-menu")} + arguments),
                SendTimeoutMs)) {
            std::fprintf(stderr, "a message was not taken within 5 s\n");
        }
    };
    // Started at login, the menu has settled long before its first opening;
    // one that came during the start would leave part of the start's work to
    // the readings after it.
    const qint64 pid = first.processId();
    waitUntilIdle(pid);
    std::printf("resident memory at start, settled: %.1f MB\n", residentMegabytes(pid));
    const int mapsBefore = watcher.maps();
    send({QStringLiteral("--toggle")});
    Clock::time_point mapped;
    if (!watcher.waitForMap(mapsBefore, &mapped)) {
        std::fprintf(stderr, "the window was not mapped\n");
        return 1;
    }
    const xcb_window_t window = watcher.lastWindow();
    send({QStringLiteral("--hide")});
    waitForState(connection, window, false);

    // Openings and closings, as the taskbar's button gives them.
    const Reading beforeOpenings = readAfterHiding(pid);
    std::printf("after the first opening: %.1f MB right after hiding, %.1f MB settled (anonymous %.1f MB)\n",
        beforeOpenings.hidden, beforeOpenings.settled, beforeOpenings.anonymous);
    Reading afterFirstHundred = beforeOpenings;
    Reading afterOpenings = beforeOpenings;
    int missed = 0;
    std::vector<double> showing;
    for (int cycle = 1; cycle <= openings; ++cycle) {
        const Clock::time_point toggled = Clock::now();
        send({QStringLiteral("--toggle"), QStringLiteral("-p"), QStringLiteral("2"), QStringLiteral("-s"),
            QStringLiteral("40")});
        missed += !waitForState(connection, window, true);
        showing.push_back(millisecondsSince(toggled));
        send({QStringLiteral("--toggle")});
        missed += !waitForState(connection, window, false);
        if (cycle % 100 == 0 || cycle == openings) {
            afterOpenings = readAfterHiding(pid);
            if (cycle == std::min(100, openings)) {
                afterFirstHundred = afterOpenings;
            }
            std::printf("opening %5d: %.1f MB right after hiding, %.1f MB settled (anonymous %.1f MB)\n", cycle,
                afterOpenings.hidden, afterOpenings.settled, afterOpenings.anonymous);
            std::fflush(stdout);
        }
    }

    // Rebuilds of the menu directory: an application comes and goes, in
    // whichever of the menu's folders the desktop's menu file puts it.
    const QString menuTree = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/kivo-start-menu/menu");
    const auto inMenu = [&menuTree] {
        QDirIterator it(menuTree, {QStringLiteral("kivo-soak.desktop")}, QDir::Files | QDir::System,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        return it.hasNext();
    };
    // An application shows as soon as the quick placement has written it,
    // while KService's database and the full build are still to come: what a
    // rebuild leaves is read once the menu has done all of it.
    waitUntilIdle(pid);
    const double beforeRebuilds = residentMegabytes(pid);
    double afterFirstTen = beforeRebuilds;
    int lateRebuilds = 0;
    for (int rebuild = 1; rebuild <= rebuilds; ++rebuild) {
        const bool add = rebuild % 2;
        if (add) {
            QFile file(installed);
            file.open(QIODevice::WriteOnly);
            file.write("[Desktop Entry]\nType=Application\nName=Soak\nExec=soak\nCategories=Utility;\n");
        } else {
            QFile::remove(installed);
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        while (inMenu() != add) {
            if (Clock::now() > deadline) {
                ++lateRebuilds;
                break;
            }
            QThread::msleep(20);
        }
        if (rebuild == std::min(10, rebuilds) || rebuild % 10 == 0) {
            waitUntilIdle(pid);
        }
        if (rebuild == std::min(10, rebuilds)) {
            afterFirstTen = residentMegabytes(pid);
        }
        if (rebuild % 10 == 0) {
            std::printf("rebuild %5d: %.1f MB\n", rebuild, residentMegabytes(pid));
            std::fflush(stdout);
        }
    }
    waitUntilIdle(pid);
    const double afterRebuilds = residentMegabytes(pid);

    // Random command messages; every 50th a well-formed --hide and --toggle,
    // each of which must be applied after all the messages before it: the
    // window hides, then shows.
    QRandomGenerator random(17);
    double afterFirstThousand = 0;
    int toggles = 0;
    int missedToggles = 0;
    const Clock::time_point messagesStart = Clock::now();
    QString previous;
    for (int message = 1; message <= messages; ++message) {
        if (message % 50 == 0) {
            send({QStringLiteral("--hide")});
            const bool hidden = waitForState(connection, window, false);
            send({QStringLiteral("--toggle")});
            ++toggles;
            if (!hidden || !waitForState(connection, window, true)) {
                ++missedToggles;
                std::fprintf(stderr, "missed %s after %s\n", hidden ? "--toggle" : "--hide",
                    qPrintable(previous.toHtmlEscaped()));
            }
        } else if (!peer.sendMessage(previous = randomMessage(random), SendTimeoutMs)) {
            std::fprintf(stderr, "message %d was not taken within 5 s\n", message);
        }
        if (message % 1000 == 0) {
            // What the messages left, once the menu has worked through them.
            waitUntilIdle(pid);
            const double resident = residentMegabytes(pid);
            if (message == 1000) {
                afterFirstThousand = resident;
            }
            std::printf("message %6d: %.1f MB\n", message, resident);
            std::fflush(stdout);
        }
    }
    const double messagesSeconds = millisecondsSince(messagesStart) / 1000;
    waitUntilIdle(pid);
    const double afterMessages = residentMegabytes(pid);

    // A --quit behind a burst of messages ends the menu once it is reached.
    for (int message = 0; message < 1000; ++message) {
        peer.sendMessage(randomMessage(random), SendTimeoutMs);
    }
    const Clock::time_point quitSent = Clock::now();
    send({QStringLiteral("--quit")});
    const bool quitInTime = first.waitForFinished(30000);
    const double quitMs = millisecondsSince(quitSent);
    if (!quitInTime) {
        first.kill();
        first.waitForFinished();
    }
    std::printf(
        "openings: %d, window state missed %d times; settled %.1f MB -> %.1f MB after the first 100 -> %.1f MB, "
        "%+.1f MB (goal: at most 1 MB growth); anonymous %.1f -> %.1f -> %.1f MB; right after hiding %.1f -> "
        "%.1f -> %.1f MB\n",
        openings, missed, beforeOpenings.settled, afterFirstHundred.settled, afterOpenings.settled,
        afterOpenings.settled - beforeOpenings.settled, beforeOpenings.anonymous, afterFirstHundred.anonymous,
        afterOpenings.anonymous, beforeOpenings.hidden, afterFirstHundred.hidden, afterOpenings.hidden);
    std::printf("openings: --toggle sent right after the hiding before, to the window mapped: median %.1f ms, p90 %.1f "
                "ms (mainwindowbench: within 20 ms to the first row drawn)\n",
        median(showing), percentile(showing, 0.9));
    std::printf("rebuilds: %d, %d not done within 20 s; %.1f MB -> %.1f MB after the first 10 -> %.1f MB (goal: at "
                "most 1 MB growth)\n",
        rebuilds, lateRebuilds, beforeRebuilds, afterFirstTen, afterRebuilds);
    std::printf("messages: %d in %.1f s; %d well-formed --hide and --toggle, %d not applied in order within 5 s "
                "(goal: 0)\n",
        messages, messagesSeconds, toggles, missedToggles);
    std::printf("messages: after the first 1,000 %.1f MB -> %.1f MB after all, %+.1f MB (goal: at most 5 MB more)\n",
        afterFirstThousand, afterMessages, afterMessages - afterFirstThousand);
    std::printf("messages: --quit after a burst of 1,000 %s after %.0f ms (goal: promptly, not 30 s later)\n",
        quitInTime ? "ended the menu" : "had not ended the menu", quitMs);
    return 0;
}
