// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to the applications with the "kivoservices" runner alone on a
// generated menu of 2,000 applications: launchQuery until the first
// matchesChanged that holds applications, over a fixed list of queries, in
// a runner manager of its own. Beside it, alternating, KDE's own services
// runner (plasma-workspace, runner id "services") on the same desktop files,
// when it is installed. Also the heap that the applications index holds.
// Writes into the home, and the runner manager asks the activity manager for
// the current activity, so it runs in a session of its own:
//   tests/session-run.sh --activities -- build/bin/servicesrunnerbench [rounds]

#include "applicationindex.h"
#include "menubuilder.h"
#include "menufixture.h"
#include "startmenuutils.h"

#include <KPluginMetaData>
#include <KRunner/RunnerManager>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int TimeoutMs = 5000;
// The keystroke's goal: launchQuery to the applications' batch, p95.
constexpr double GoalMs = 10;
// At most this share of KDE's services runner's time.
constexpr double GoalRatio = 0.2;

// Typing as users do: growing prefixes, words, several words, numbers.
const char *const Queries[] = {"app", "appl", "application", "application 1", "application 12", "application 123",
    "application 1999", "example", "example prog", "progr", "does what", "1234", "app 5", "ication"};
// Queries with one typing mistake; KDE's runner finds nothing for them.
const char *const TypoQueries[] = {"applicaton", "exmaple", "aplication 42", "prgoram"};

struct Runner
{
    const char *label;
    std::unique_ptr<Plasma::RunnerManager> manager;
    QVector<double> ms;
};

std::unique_ptr<Plasma::RunnerManager> loadRunner(const QString &directory, const QString &id)
{
    const QVector<KPluginMetaData> found = KPluginMetaData::findPlugins(
        directory, [&id](const KPluginMetaData &metaData) { return metaData.pluginId() == id; });
    if (found.isEmpty()) {
        return nullptr;
    }
    auto manager = std::make_unique<Plasma::RunnerManager>();
    manager->loadRunner(found.first());
    return manager;
}

// Milliseconds from launchQuery to the first batch holding matches; -1 when none comes.
double timeQuery(Plasma::RunnerManager &manager, const QString &query)
{
    QEventLoop loop;
    QElapsedTimer timer;
    double ms = -1;
    bool finished = false;
    const auto batch = QObject::connect(
        &manager, &Plasma::RunnerManager::matchesChanged, [&](const QList<Plasma::QueryMatch> &matches) {
            if (ms < 0 && !matches.isEmpty()) {
                ms = timer.nsecsElapsed() / 1e6;
                loop.quit();
            }
        });
    const auto end = QObject::connect(&manager, &Plasma::RunnerManager::queryFinished, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    timer.start();
    manager.launchQuery(query);
    if (ms < 0) {
        loop.exec();
    }
    QObject::disconnect(batch);
    // Let the query end, untimed, so the next one starts afresh.
    if (!finished) {
        QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(end);
    return ms;
}

double percentile(QVector<double> values, double share)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values.at(std::min<int>(values.size() - 1, int(share * values.size())));
}

// Heap bytes in use; the whole heap, since the program uses a single arena.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// The heap that dropping a reading of the index gives back, median of three readings; and the read time.
void printIndexMemory(const QString &menuDir, const char *label)
{
    QVector<double> megabytes;
    QVector<double> readMs;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto applications = std::make_unique<ApplicationIndex::Applications>(ApplicationIndex::read(menuDir));
        readMs << timer.nsecsElapsed() / 1e6;
        count = applications->size();
        const qint64 held = heapInUse();
        applications.reset();
        megabytes << (held - heapInUse()) / 1048576.0;
    }
    std::printf("applications index, %s: %d applications, %.2f MB; read in %.0f ms\n", label, count,
        percentile(megabytes, 0.5), percentile(readMs, 0.5));
}

// Reading the menu directory as the runner does when it loads: every file parsed (no cache, or a cache of
// other files), and with the cache of an earlier reading.
void printReadTimes(const QString &menuDir, int rounds)
{
    const QString cacheFile = ApplicationIndex::cacheFile();
    QVector<double> parsed;
    QVector<double> cached;
    for (int round = 0; round < std::max(5, rounds); ++round) {
        QFile::remove(cacheFile);
        QElapsedTimer timer;
        timer.start();
        ApplicationIndex::read(menuDir, cacheFile);
        parsed << timer.nsecsElapsed() / 1e6;
        timer.start();
        ApplicationIndex::read(menuDir, cacheFile);
        cached << timer.nsecsElapsed() / 1e6;
    }
    std::printf("reading the menu directory, %d pool threads (the first keystroke waits for it; goal of a keystroke: "
                "p95 <= %.0f ms):\n",
        QThreadPool::globalInstance()->maxThreadCount(), GoalMs);
    std::printf(
        "  every file parsed  median %6.2f ms, p95 %6.2f ms\n", percentile(parsed, 0.5), percentile(parsed, 0.95));
    std::printf(
        "  from the cache     median %6.2f ms, p95 %6.2f ms\n", percentile(cached, 0.5), percentile(cached, 0.95));
}

} // namespace

int main(int argc, char **argv)
{
    // Pool threads would otherwise allocate in arenas of their own that the figures miss.
    mallopt(M_ARENA_MAX, 1);
    if (qEnvironmentVariableIsEmpty("KIVO_TEST_HOME")) {
        std::fprintf(stderr, "Run in a session of its own: tests/session-run.sh --activities -- %s\n", argv[0]);
        return 2;
    }
    // Both runners see the generated applications only, and the MIME database.
    const QString systemShare = qEnvironmentVariable("KIVO_TEST_HOME") + QStringLiteral("/system-share");
    QDir().mkpath(systemShare);
    QFile::link(QStringLiteral("/usr/share/mime"), systemShare + QStringLiteral("/mime"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemShare));
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    const QString applicationsDir
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
    const QString menuDir = StartMenuUtils::menuDir();
    if (!generateInstalledApplications(applicationsDir) || !MenuBuilder(menuDir).build({applicationsDir})) {
        std::fprintf(stderr, "Cannot write the applications or the menu directory\n");
        return 1;
    }

    printIndexMemory(menuDir, "default locale");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    printIndexMemory(menuDir, "German, translated texts kept too");
    QLocale::setDefault(QLocale::system());
    // Back to glibc's default for the timings (8 arenas per core).
    mallopt(M_ARENA_MAX, 8 * QThread::idealThreadCount());
    printReadTimes(menuDir, rounds);

    Runner kivo{"kivoservices",
        loadRunner(
            QCoreApplication::applicationDirPath() + QStringLiteral("/kf5/krunner"), QStringLiteral("kivoservices")),
        {}};
    Runner kde{"services (KDE)", loadRunner(QStringLiteral("kf5/krunner"), QStringLiteral("services")), {}};
    if (!kivo.manager) {
        std::fprintf(stderr, "kivoservices is not built beside this program\n");
        return 1;
    }
    if (!kde.manager) {
        std::printf("KDE's services runner is not installed (plasma-workspace): no comparison\n");
    }
    QVector<Runner *> runners{&kivo};
    if (kde.manager) {
        runners << &kde;
    }

    // The first query of each reads its index (the menu directory, the service database).
    for (Runner *runner : qAsConst(runners)) {
        QElapsedTimer timer;
        timer.start();
        timeQuery(*runner->manager, QStringLiteral("warm up"));
        timeQuery(*runner->manager, QStringLiteral("application"));
        std::printf("%s: first two queries done in %.0f ms\n", runner->label, timer.nsecsElapsed() / 1e6);
    }

    QStringList kdeMisses;
    for (int round = 0; kde.manager && round < rounds; ++round) {
        for (const char *query : Queries) {
            // Alternate which runner goes first.
            for (int i = 0; i < runners.size(); ++i) {
                Runner *runner = runners.at((i + round) % runners.size());
                const double ms = timeQuery(*runner->manager, QString::fromUtf8(query));
                if (ms >= 0) {
                    runner->ms << ms;
                } else if (runner == &kivo) {
                    std::fprintf(stderr, "kivoservices found nothing for \"%s\"\n", query);
                    return 1;
                } else if (round == 0) {
                    kdeMisses << QString::fromUtf8(query);
                }
            }
        }
    }
    // The same again with kivoservices alone: KDE's runner, run in between, slows the next query down.
    QVector<double> alone;
    QVector<double> typos;
    for (int round = 0; round < rounds; ++round) {
        for (const char *query : Queries) {
            alone << timeQuery(*kivo.manager, QString::fromUtf8(query));
        }
        for (const char *query : TypoQueries) {
            const double ms = timeQuery(*kivo.manager, QString::fromUtf8(query));
            if (ms < 0) {
                std::fprintf(stderr, "kivoservices found nothing for \"%s\"\n", query);
                return 1;
            }
            typos << ms;
        }
    }

    const auto print = [](const char *label, const QVector<double> &ms, bool ours = true) {
        std::printf("  %-40s median %6.2f ms, p95 %6.2f ms (%d samples)", label, percentile(ms, 0.5),
            percentile(ms, 0.95), ms.size());
        std::printf(ours ? " (goal p95 <= %.0f ms)\n" : "\n", GoalMs);
    };
    std::printf(
        "%d rounds of %zu queries, launchQuery to the first batch with applications:\n", rounds, std::size(Queries));
    if (kde.manager) {
        print("kivoservices, alternating with services", kivo.ms);
        print("services (KDE), alternating", kde.ms, false);
        std::printf("  ratio kivoservices / services: median %.3f, p95 %.3f (goal <= %.1f)\n",
            percentile(kivo.ms, 0.5) / percentile(kde.ms, 0.5), percentile(kivo.ms, 0.95) / percentile(kde.ms, 0.95),
            GoalRatio);
        for (const QString &query : qAsConst(kdeMisses)) {
            std::printf("    services found nothing for \"%s\"; left out of its figures\n", qPrintable(query));
        }
    }
    print("kivoservices alone", alone);
    std::printf("%d rounds of %zu queries with a typing mistake (KDE's runner finds none of them):\n", rounds,
        std::size(TypoQueries));
    print("kivoservices alone", typos);
    return 0;
}
