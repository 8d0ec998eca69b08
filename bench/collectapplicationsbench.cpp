// SPDX-License-Identifier: GPL-3.0-or-later
// Times ApplicationsModel::collectApplications() over a generated menu
// directory of 2,000 applications in 40 categories, beside plainly reading the
// same files (the I/O floor). The two alternate, so both see the same cache.
//   build/bin/collectapplicationsbench

#include "applicationsmodel.h"
#include "generatedapplications.h"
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

using GeneratedApplications::translated;
using GeneratedApplications::write;

constexpr int Categories = 40;
constexpr int ApplicationsPerCategory = 50;
constexpr int Rounds = 21;

bool generate(const QString &menuDir)
{
    QByteArray categoryOrder;
    for (int c = 0; c < Categories; ++c) {
        const QByteArray id = "Category" + QByteArray::number(c);
        const QString dir = menuDir + QLatin1Char('/') + QString::fromLatin1(id);
        if (!QDir().mkpath(dir)) {
            return false;
        }
        QByteArray sortOrder;
        for (int a = 0; a < ApplicationsPerCategory; ++a) {
            const int number = c * ApplicationsPerCategory + a;
            const QString fileName = GeneratedApplications::fileName(number);
            if (!write(dir + QLatin1Char('/') + fileName, GeneratedApplications::desktopFile(number, "Utility;"))) {
                return false;
            }
            sortOrder += fileName.toLatin1() + ',';
        }
        if (!write(dir + QStringLiteral("/.directory"),
                "[Desktop Entry]\nType=Directory\n" + translated("Name", id)
                    + translated("Comment", "Programs of " + id) + "Icon=applications-other\nSortOrder=" + sortOrder
                    + '\n')) {
            return false;
        }
        categoryOrder += id + ',';
    }
    return write(menuDir + QStringLiteral("/.directory"),
        "[Desktop Entry]\nType=Directory\nName=Applications\nSortOrder=" + categoryOrder + '\n');
}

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
    if (!cache.isValid() || !generate(menuDir)) {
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
        Categories * ApplicationsPerCategory, Categories, bytes, rows);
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
