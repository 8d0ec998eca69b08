// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to results in the menu's search: RunnerModel with the menu's own
// runners, over 2,000 installed applications, 10,000 files that a real
// baloo_file indexes and the help collection the menu ships. For each query
// of a fixed list: the time from writing the query to the first batch that
// holds the applications, and to the end of the whole query. Runners that are
// not built are left out and said so.
//
//   tests/session-run.sh --activities -- build/bin/searchbench [rounds]

#include "helpsearchengine.h"
#include "menu.h"
#include "resultsmodel.h"
#include "runnermodel.h"
#include "runnerresultsmodel.h"

#include <KRunner/RunnerManager>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

const int Applications = 2000;
const int Files = 10000;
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

bool settle(const RunnerModel &model)
{
    return QTest::qWaitFor([&] { return !model.querying(); }, 10000);
}

bool loaded(RunnerModel &model, const QString &id)
{
    return model.runnerManager()->runner(id) || [&] {
        model.setRunner(id);
        const bool found = model.runner() == id;
        model.setRunner(QString());
        return found;
    }();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? atoi(argv[1]) : 20;
    if (!qEnvironmentVariableIsSet("KIVO_TEST_HOME")) {
        std::fprintf(stderr, "run me through tests/session-run.sh --activities\n");
        return 1;
    }

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (int i = 0; i < Applications; ++i) {
        const QByteArray name = "Application " + QByteArray::number(i);
        write(data + QStringLiteral("/applications/org.example.app%1.desktop").arg(i),
            "[Desktop Entry]\nType=Application\nName=" + name + "\nGenericName=Example program\nComment=Does what "
                + name + " does\nKeywords=example;program;\nExec=/usr/bin/true " + QByteArray::number(i)
                + "\nCategories=Utility;\n");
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

    RunnerModel model;
    model.setQueryString(QStringLiteral("warm up"));
    settle(model);
    QStringList present;
    for (const QString &id : RunnerModel::runnerIds()) {
        if (loaded(model, id)) {
            present << id;
        }
    }
    std::printf("runners loaded: %s\n", qPrintable(present.join(QLatin1String(", "))));

    // Wait until the file index holds the last file, if the file runner is there.
    if (present.contains(QLatin1String("kivobaloosearch"))) {
        QElapsedTimer waited;
        waited.start();
        bool found = false;
        while (!found && waited.elapsed() < 180000) {
            model.setQueryString(QStringLiteral("file %1").arg(Files - 1 - (waited.elapsed() / 1000) % 2));
            settle(model);
            found = model.categories().contains(QLatin1String("Document"));
            if (!found) {
                QTest::qWait(1000);
            }
        }
        std::printf("file index ready after %.1f s: %s\n", waited.elapsed() / 1000.0, found ? "yes" : "no");
    }

    QVector<double> toApplications;
    QVector<double> toWhole;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &query : Queries) {
            // Alternate a blank so that every round is a new query for the managers.
            const QString text = round % 2 ? query + QStringLiteral(" z") : query;
            QElapsedTimer timer;
            double applications = -1;
            const QMetaObject::Connection connection
                = QObject::connect(&model, &ResultsModel::matchesChanged, &model, [&] {
                      if (applications < 0 && model.categories().contains(QLatin1String("Applications"))) {
                          applications = timer.nsecsElapsed() / 1e6;
                      }
                  });
            timer.start();
            model.setQueryString(text);
            if (!settle(model)) {
                std::printf("query \"%s\" did not finish\n", qPrintable(text));
            }
            toWhole << timer.nsecsElapsed() / 1e6;
            if (applications >= 0) {
                toApplications << applications;
            }
            QObject::disconnect(connection);
        }
    }
    std::printf("queries: %d\n", int(toWhole.size()));
    std::printf("to the applications' batch: median %.2f ms, p95 %.2f ms (%d queries with applications)\n",
        percentile(toApplications, 0.5), percentile(toApplications, 0.95), int(toApplications.size()));
    std::printf(
        "to the whole result: median %.2f ms, p95 %.2f ms\n", percentile(toWhole, 0.5), percentile(toWhole, 0.95));

    indexer.terminate();
    if (!indexer.waitForFinished(10000)) {
        indexer.kill();
        indexer.waitForFinished();
    }
    return 0;
}
