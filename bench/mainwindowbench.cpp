// SPDX-License-Identifier: GPL-3.0-or-later
// What opening the menu costs, in the configuration a user gets (the menu's
// default renderer) and, beside it, with OpenGL: the time from a second
// instance's --toggle until the window is mapped and its first row drawn, for
// the first opening of a menu started hidden and for later openings, right
// after the last hiding and after the menu waited hidden; the time
// from a click on a category until the second column's first row is drawn,
// with the window's slide and without it; and the first instance's resident
// memory idle, after the first opening and after 100 open/close cycles (right
// after the last hiding and once the menu has settled).
// Each round starts every configuration afresh, one after the other, on the
// machine's applications and on generated ones.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 -- build/bin/mainwindowbench [rounds] [generated applications]
// Also under taskset -c 0,1 for two cores. KIVO_BENCH_MENU names another
// build's executable, to alternate with it.

#include "benchtools.h"
#include "generatedapplications.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace {

// Rows in window coordinates: border, tab bar and separator, list margins; the
// second column starts after the main column (348) and its separator.
constexpr int MainIconX = 1 + 100 + 1 + 16 + 8;
constexpr int ContentIconX = MainIconX + 348 + 1;
constexpr int IconY = 1 + 88 + 8 + 4;
constexpr int RowHeight = 40;
constexpr int IconSize = 32;
constexpr int Cycles = 100;

// Whether the icon area at @p x, @p y shows more than one colour: the row is drawn.
bool rowDrawn(xcb_connection_t *connection, xcb_window_t window, int x, int y)
{
    const std::vector<uint8_t> image = pixels(connection, window, x, y, IconSize, IconSize);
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

struct Configuration
{
    std::string name;
    QString dataHome; // where the menu finds its applications
    QByteArray backend; // QT_QUICK_BACKEND; empty: the menu's default
    bool animation = true;
};

struct Figures
{
    std::vector<double> firstMapped, firstDrawn, later, laterSettled, category, categorySlide, idle, afterFirst;
    double beforeCycles = 0, afterCycles = 0, settledAfterCycles = 0;
};

class Bench
{
public:
    Bench()
        : m_menu(qEnvironmentVariableIsEmpty("KIVO_BENCH_MENU") ? QByteArrayLiteral(KIVO_START_MENU)
                                                                : qgetenv("KIVO_BENCH_MENU"))
        , m_connection(xcb_connect(nullptr, nullptr)) // reading images: the watcher's thread waits on its own
    { }

    void run(const Configuration &configuration, bool cycles, Figures *figures)
    {
        writeSettings(configuration.animation);
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), configuration.dataHome);
        if (!configuration.backend.isEmpty()) {
            environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(configuration.backend));
        }
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QString::fromUtf8(m_menu), {QStringLiteral("--hidden")});
        while (!instanceListens()) {
            QThread::msleep(5);
        }
        waitUntilIdle(first.processId());
        figures->idle.push_back(residentMegabytes(first.processId()));

        Clock::time_point mapped;
        figures->firstDrawn.push_back(open(&mapped));
        figures->firstMapped.push_back(millisecondsSince(m_started, mapped));
        figures->afterFirst.push_back(residentMegabytes(first.processId()));
        openCategory(configuration.animation ? &figures->categorySlide : nullptr, &figures->category);
        close();
        for (int round = 0; round < 5; ++round) {
            figures->later.push_back(open(&mapped));
            close();
        }
        // As most openings come: after the menu waited hidden and gave back what it could.
        for (int round = 0; round < 3; ++round) {
            waitUntilIdle(first.processId());
            figures->laterSettled.push_back(open(&mapped));
            close();
        }
        if (cycles) {
            figures->beforeCycles = residentMegabytes(first.processId());
            for (int cycle = 0; cycle < Cycles; ++cycle) {
                open(&mapped);
                close();
            }
            figures->afterCycles = residentMegabytes(first.processId());
            // As the user's process holds it while the menu waits: after the trim that follows a hiding.
            waitUntilIdle(first.processId());
            figures->settledAfterCycles = residentMegabytes(first.processId());
        }
        runOnce({m_menu.constData(), "--quit"});
        first.waitForFinished();
    }

private:
    void writeSettings(bool animation)
    {
        QFile file(QDir::homePath() + QStringLiteral("/.config/kivo-start-menurc"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(animation ? "[General]\nEnableAnimation=true\n" : "[General]\nEnableAnimation=false\n");
    }

    // One opening: the time until the first row is drawn; the window stays open.
    double open(Clock::time_point *mapped)
    {
        const int mapsBefore = m_watcher.maps();
        runOnce({m_menu.constData(), "--toggle"}, &m_started);
        if (!m_watcher.waitForMap(mapsBefore, mapped)) {
            fail("the window was not mapped");
        }
        waitForRow(MainIconX, IconY, "the first row was not drawn");
        return millisecondsSince(m_started);
    }

    void close()
    {
        runOnce({m_menu.constData(), "--toggle"});
        QThread::msleep(50);
    }

    // A click on the first category: until its first application is drawn, and until the window grows.
    void openCategory(std::vector<double> *slide, std::vector<double> *drawn)
    {
        const std::string x = std::to_string(MainIconX + 100);
        const std::string y = std::to_string(IconY + RowHeight / 2 - 4);
        const std::string window = std::to_string(m_watcher.lastWindow());
        runOnce({"/usr/bin/xdotool", "mousemove", "--window", window.c_str(), x.c_str(), y.c_str()});
        QThread::msleep(50);
        const int resizesBefore = m_watcher.resizes();
        Clock::time_point clicked;
        // Press and release in one go: "xdotool click" sleeps 100 ms after the click before it
        // exits, and the rows were looked for only after that.
        runOnce({"/usr/bin/xdotool", "mousedown", "1", "mouseup", "1"}, &clicked);
        // The slide's first step, looked for before the later steps take its place; the rows lie
        // outside the narrow window, so they come after it anyway.
        Clock::time_point grown;
        if (slide && m_watcher.waitForResize(resizesBefore, &grown)) {
            slide->push_back(millisecondsSince(clicked, grown));
        }
        waitForRow(ContentIconX, IconY, "the second column was not drawn");
        drawn->push_back(millisecondsSince(clicked));
    }

    void waitForRow(int x, int y, const char *failure)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (!rowDrawn(m_connection, m_watcher.lastWindow(), x, y)) {
            if (Clock::now() > deadline) {
                fail(failure);
            }
            QThread::usleep(200);
        }
    }

    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }

    QByteArray m_menu;
    MapWatcher m_watcher;
    xcb_connection_t *m_connection;
    Clock::time_point m_started;
};

void print(const char *what, const std::vector<double> &values, const char *unit, const char *goal)
{
    std::printf("  %-44s median %7.1f %s, p90 %7.1f %s%s%s\n", what, median(values), unit, percentile(values, 0.9),
        unit, *goal ? "   goal: " : "", goal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int generated = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;

    QTemporaryDir generatedHome;
    if (!GeneratedApplications::install(generatedHome.filePath(QStringLiteral("applications")), generated)) {
        std::fprintf(stderr, "cannot write the generated applications\n");
        return 1;
    }
    const QString ownHome = QDir::homePath() + QStringLiteral("/.local/share");
    const std::string many = std::to_string(generated) + " applications";
    const std::vector<Configuration> configurations = {
        {"machine's applications, default renderer", ownHome, {}, true},
        {many + ", default renderer", generatedHome.path(), {}, true},
        {many + ", default renderer, no animation", generatedHome.path(), {}, false},
        {many + ", OpenGL (QT_QUICK_BACKEND=opengl)", generatedHome.path(), "opengl", true},
    };

    Bench bench;
    std::map<std::string, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (const Configuration &configuration : configurations) {
            std::fprintf(stderr, "round %d: %s\n", round + 1, configuration.name.c_str());
            bench.run(configuration, round == 0, &figures[configuration.name]);
        }
    }

    std::printf("%d rounds, each configuration started afresh in every round\n", rounds);
    for (const Configuration &configuration : configurations) {
        const Figures &f = figures[configuration.name];
        std::printf("%s:\n", configuration.name.c_str());
        print("toggle to window mapped, first opening:", f.firstMapped, "ms", "");
        print("toggle to first row drawn, first opening:", f.firstDrawn, "ms", "within 100 ms");
        print("toggle to first row drawn, later openings:", f.later, "ms", "within 20 ms");
        print("the same, after the menu waited hidden:", f.laterSettled, "ms", "within 20 ms");
        print("click on a category to its first row drawn:", f.category, "ms",
            configuration.animation ? "no later than the slide" : "within 33 ms");
        if (configuration.animation) {
            print("click on a category to the slide's start:", f.categorySlide, "ms", "");
        }
        print("resident memory idle (content prepared):", f.idle, "MB", "at most 60 MB");
        print("resident memory after the first opening:", f.afterFirst, "MB", "at most 60 MB");
        std::printf(
            "  resident memory over %d open/close cycles:   %.1f MB -> %.1f MB, settled %.1f MB   goal: at most 60 MB, "
            "flat\n",
            Cycles, f.beforeCycles, f.afterCycles, f.settledAfterCycles);
    }
    return 0;
}
