// SPDX-License-Identifier: GPL-3.0-or-later
// Times ApplicationsModel::collectApplications() over a generated menu
// directory of 2,000 applications in 40 categories, beside plainly reading the
// same files (the I/O floor). The two alternate, so both see the same cache.
//   build/bin/collectapplicationsbench

#include "applicationsmodel.h"
#include "menufixture.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 21;

// The I/O floor: the same walk, reading each file whole.
qint64 readRaw(const QString &menuDir)
{
    qint64 bytes = 0;
    QDirIterator it(menuDir, {QStringLiteral("*.directory"), QStringLiteral("*.desktop")},
        QDir::Files | QDir::Readable | QDir::Hidden, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll().size();
        }
    }
    return bytes;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCoreApplication app(argc, argv);

    const QString menuDir = StartMenuUtils::menuDir();
    if (!cache.isValid() || !generateMenu(menuDir)) {
        std::fprintf(stderr, "Cannot write the menu directory in %s\n", qPrintable(cache.path()));
        return 1;
    }

    const QVariantHash treeMode{{QStringLiteral("treeMode"), true}};
    const int rows = ApplicationsModel::collectApplications(treeMode)
                         .value(QStringLiteral("entries"))
                         .value<QList<Entry>>()
                         .size();
    const qint64 bytes = readRaw(menuDir);

    std::printf("menu directory: %d applications in %d categories, %lld bytes; %d rows in tree mode\n",
        FixtureApplications, FixtureCategories, bytes, rows);
    // The collector parses on the global thread pool; also show it with one pool thread.
    for (const int threads : {QThread::idealThreadCount(), 1}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        QVector<double> collectMs;
        QVector<double> rawMs;
        QElapsedTimer timer;
        for (int round = 0; round < Rounds; ++round) {
            timer.start();
            ApplicationsModel::collectApplications(treeMode);
            collectMs << timer.nsecsElapsed() / 1e6;
            timer.start();
            readRaw(menuDir);
            rawMs << timer.nsecsElapsed() / 1e6;
        }
        const double collect = median(collectMs);
        const double raw = median(rawMs);
        std::printf(
            "%2d pool threads, median of %d rounds: collectApplications %.1f ms, raw read %.1f ms, ratio %.2f\n",
            threads, Rounds, collect, raw, collect / raw);
    }
    return 0;
}
