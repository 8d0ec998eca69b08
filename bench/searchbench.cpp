// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to results in the menu's search: RunnerModel with the menu's own
// runners, over 2,000 installed applications, 10,000 files that a real
// baloo_file indexes and the help collection the menu ships. For each query
// of a fixed list: the time from writing the query to the first batch that
// holds the applications, and to the end of the whole query. Runners that are
// not built are left out and said so.
//
//   tests/session-run.sh --activities -- build/bin/searchbench [rounds] [--stand-in]
//
// --stand-in puts KDE's services runner (plasma-workspace) in place of ours.
// For comparison the same queries also go to one runner manager that holds
// every runner, as a single KRunner manager would. The figures are for the
// configuration users get; run under "taskset -c 0,1" for a 2-core machine.

#include "applicationindex.h"
#include "helpsearchengine.h"
#include "menu.h"
#include "runnermodel.h"
#include "runnerresultsmodel.h"

#include <KRunner/RunnerManager>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const int Applications = 2000;
const int Files = 10000;
constexpr double ApplicationsGoalMs = 20;
constexpr double WholeGoalMs = 100;
constexpr int TimeoutMs = 10000;
const QStringList Queries{"application 12", "example", "documents", "applicaton", "keys", "file 4711", "program",
    "escape", "setting", "report"};

bool write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

double percentile(QVector<double> values, double p)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, int(p * values.size())));
}

// Runs the event loop until @p done holds, checked at each @p signal of @p sender, or the time-out
// passes. Unlike QTest::qWaitFor it never sleeps, which would add up to 10 ms to every figure.
template <typename Sender, typename Signal, typename Done> bool waitFor(const Sender *sender, Signal signal, Done done)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

bool settle(const RunnerResultsModel &model)
{
    return waitFor(&model, &RunnerResultsModel::queryingChanged, [&] { return !model.querying(); });
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!qEnvironmentVariableIsSet("KIVO_TEST_HOME")) {
        std::fprintf(stderr, "run me through tests/session-run.sh --activities\n");
        return 1;
    }

    const QStringList arguments = app.arguments();
    const bool standIn = arguments.contains(QStringLiteral("--stand-in"));
    const int rounds = arguments.size() > 1 && arguments.at(1).toInt() > 0 ? arguments.at(1).toInt() : 20;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (int i = 0; i < Applications; ++i) {
        const QByteArray name = "Application " + QByteArray::number(i);
        write(data + QStringLiteral("/applications/org.example.app%1.desktop").arg(i),
            "[Desktop Entry]\nType=Application\nName=" + name + "\nGenericName=Example program\nComment=Does what "
                + name + " does\nKeywords=example;program;\nExec=/usr/bin/true " + QByteArray::number(i)
                + "\nCategories=Utility;\n");
    }
    // KDE's services runner reads the applications through KService's cache.
    if (standIn) {
        QProcess::execute(QStringLiteral("kbuildsycoca5"), {QStringLiteral("--noincremental")});
    }
    QSignalSpy built(Menu::instance(), &Menu::updateFinished);
    Menu::instance()->update();
    built.wait(120000);

    const QString folder = QDir::homePath() + QStringLiteral("/Documents");
    for (int i = 0; i < Files; ++i) {
        write(folder + QStringLiteral("/dir%1/file %2.txt").arg(i / 500).arg(i), "report " + QByteArray::number(i));
    }
    write(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/baloofilerc"),
        "[Basic Settings]\nIndexing-Enabled=true\n\n[General]\nfolders[$e]=" + folder.toUtf8() + "\n");
    QProcess indexer;
    indexer.start(QStringLiteral("baloo_file"), QStringList());

    QSignalSpy indexed(HelpSearchEngine::instance(), &HelpSearchEngine::indexingFinished);
    HelpSearchEngine::instance()->prepare();
    indexed.wait(60000);

    // The menu's runners, or with --stand-in KDE's services runner in place of ours.
    QStringList ids = RunnerModel::runnerIds();
    if (standIn) {
        ids.replaceInStrings(QStringLiteral("kivoservices"), QStringLiteral("services"));
    }
    QStringList present;
    {
        // Waits until the file index holds the last file, in runners of their own, if the file runner is there.
        RunnerResultsModel probe;
        probe.setAllowedRunners(ids);
        for (const QString &id : qAsConst(ids)) {
            if (probe.runner(id)) {
                present << id;
            }
        }
        std::printf("runners loaded: %s\n", qPrintable(present.join(QLatin1String(", "))));
        if (present.contains(QLatin1String("kivobaloosearch"))) {
            QElapsedTimer waited;
            waited.start();
            bool found = false;
            while (!found && waited.elapsed() < 180000) {
                probe.queryRunner(QString(), QString());
                probe.queryRunner(QStringLiteral("file %1").arg(Files - 1), QString());
                settle(probe);
                found = probe.categories().contains(QLatin1String("Document"));
                if (!found) {
                    QTest::qWait(1000);
                }
            }
            std::printf("file index ready after %.1f s: %s\n", waited.elapsed() / 1000.0, found ? "yes" : "no");
        }
    }

    // Writes @p query into the results model as a keystroke does; the applications' time is -1 without them.
    struct Keystroke
    {
        double applications = -1;
        double whole = 0;
    };
    const auto keystroke = [](RunnerResultsModel &model, const QString &query) {
        Keystroke timed;
        QElapsedTimer timer;
        const QMetaObject::Connection connection
            = QObject::connect(&model, &RunnerResultsModel::matchesChanged, &model, [&] {
                  if (timed.applications < 0 && model.categories().contains(QLatin1String("Applications"))) {
                      timed.applications = timer.nsecsElapsed() / 1e6;
                  }
              });
        timer.start();
        model.queryRunner(query, QString());
        if (!settle(model)) {
            std::printf("query \"%s\" did not finish\n", qPrintable(query));
        }
        timed.whole = timer.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);
        return timed;
    };

    const auto report = [](const char *what, const QVector<double> &applications, const QVector<double> &whole) {
        std::printf("%s, %d keystrokes:\n", what, int(whole.size()));
        std::printf("  applications' batch median %6.2f ms, p95 %6.2f ms (goal p95 <= %.0f ms; %d keystrokes with "
                    "applications)\n",
            percentile(applications, 0.5), percentile(applications, 0.95), ApplicationsGoalMs,
            int(applications.size()));
        std::printf("  whole result        median %6.2f ms, p95 %6.2f ms (goal p95 <= %.0f ms)\n",
            percentile(whole, 0.5), percentile(whole, 0.95), WholeGoalMs);
    };

    // Right after loading, the runners still read their indexes; the first keystroke waits for them. The menu
    // loads them at the first search text of a session, mostly with the applications cached by an earlier one.
    QVector<double> firstApplications[2];
    QVector<double> firstWhole[2];
    for (int round = 0; round < std::max(5, rounds); ++round) {
        for (const bool cached : {false, true}) {
            if (!cached) {
                QFile::remove(ApplicationIndex::cacheFile());
            }
            RunnerResultsModel loading;
            loading.setAllowedRunners(ids);
            const Keystroke first = keystroke(loading, QStringLiteral("ap"));
            if (first.applications >= 0) {
                firstApplications[cached] << first.applications;
            }
            firstWhole[cached] << first.whole;
        }
    }
    report("first keystroke after the runners load, nothing cached", firstApplications[false], firstWhole[false]);
    report("first keystroke after the runners load, applications cached by an earlier session", firstApplications[true],
        firstWhole[true]);
    RunnerResultsModel model;
    model.setAllowedRunners(ids);
    keystroke(model, QStringLiteral("ap"));
    model.queryRunner(QString(), QString());

    // The results model, with the slow runners in managers of their own.
    QVector<double> toApplications;
    QVector<double> toWhole;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &typed : Queries) {
            // Typed letter by letter from the second one on; then the field is emptied, which ends the session.
            for (int length = 2; length <= typed.size(); ++length) {
                const QString query = typed.left(length);
                if (query.endsWith(QLatin1Char(' '))) {
                    continue;
                }
                const Keystroke timed = keystroke(model, query);
                toWhole << timed.whole;
                if (timed.applications >= 0) {
                    toApplications << timed.applications;
                }
            }
            model.queryRunner(QString(), QString());
        }
    }
    report("results model", toApplications, toWhole);

    // For comparison: one runner manager holding every runner.
    Plasma::RunnerManager single(RunnerResultsModel::configFile());
    single.setAllowedRunners(ids);
    toApplications.clear();
    toWhole.clear();
    for (int round = 0; round < rounds; ++round) {
        for (const QString &typed : Queries) {
            for (int length = 2; length <= typed.size(); ++length) {
                const QString query = typed.left(length);
                if (query.endsWith(QLatin1Char(' '))) {
                    continue;
                }
                QElapsedTimer timer;
                double applications = -1;
                bool finished = false;
                const QMetaObject::Connection batches = QObject::connect(&single,
                    &Plasma::RunnerManager::matchesChanged, &single, [&](const QList<Plasma::QueryMatch> &matches) {
                        const bool found = std::any_of(matches.begin(), matches.end(), [](const Plasma::QueryMatch &m) {
                            return m.matchCategory() == QLatin1String("Applications");
                        });
                        if (applications < 0 && found) {
                            applications = timer.nsecsElapsed() / 1e6;
                        }
                    });
                const QMetaObject::Connection end = QObject::connect(
                    &single, &Plasma::RunnerManager::queryFinished, &single, [&] { finished = true; });
                timer.start();
                single.launchQuery(query);
                if (!waitFor(&single, &Plasma::RunnerManager::queryFinished, [&] { return finished; })) {
                    std::printf("query \"%s\" did not finish\n", qPrintable(query));
                }
                toWhole << timer.nsecsElapsed() / 1e6;
                if (applications >= 0) {
                    toApplications << applications;
                }
                QObject::disconnect(batches);
                QObject::disconnect(end);
            }
            single.reset();
            single.matchSessionComplete();
        }
    }
    report("one manager", toApplications, toWhole);

    indexer.terminate();
    if (!indexer.waitForFinished(10000)) {
        indexer.kill();
        indexer.waitForFinished();
    }
    return 0;
}
