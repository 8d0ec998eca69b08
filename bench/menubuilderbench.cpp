// SPDX-License-Identifier: GPL-3.0-or-later
// Times building the menu directory from 2,000 generated applications in the
// user's applications folder, beside the system's own, with the desktop's menu
// file as a user has it. The first build also fills KService's database.
// Alternates the builds with "kbuildsycoca5 --noincremental" on the same
// files, and times a newly installed application until it is in the menu
// directory, through the menu's own watching.
//   build/bin/menubuilderbench

#include "menu.h"
#include "menubuilder.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <KSycoca>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Applications = 2000;
constexpr int Rounds = 11;

const char *const MainCategories[] = {"AudioVideo", "Development", "Education", "Game", "Graphics", "Network", "Office",
    "Science", "Settings", "System", "Utility"};

bool generate(const QString &applicationsDir)
{
    if (!QDir().mkpath(applicationsDir)) {
        return false;
    }
    for (int a = 0; a < Applications; ++a) {
        const QByteArray number = QByteArray::number(a);
        const QByteArray content = "[Desktop Entry]\nType=Application\nName=Application " + number
            + "\nName[de]=Anwendung " + number + "\nComment=Does what application " + number
            + " does\nExec=/usr/bin/example-" + number + " %U\nIcon=example\nCategories=Qt;"
            + MainCategories[a % std::size(MainCategories)] + ";\n";
        QFile file(
            applicationsDir + QStringLiteral("/org.example.app") + QString::number(a) + QStringLiteral(".desktop"));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            return false;
        }
    }
    return true;
}

int countLinks(const QString &menuDir)
{
    int links = 0;
    QDirIterator it(menuDir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++links;
    }
    return links;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double p90(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, (values.size() * 9 + 9) / 10 - 1));
}

double rebuildDatabase()
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("kbuildsycoca5"), {QStringLiteral("--noincremental")});
    return timer.nsecsElapsed() / 1e6;
}

// From writing a new application's desktop file until its link is in the menu directory.
double installedToMenu(const QString &applicationsDir, int number)
{
    const QString fileName = QStringLiteral("org.example.new%1.desktop").arg(number);
    const QByteArray content = "[Desktop Entry]\nType=Application\nName=New application " + QByteArray::number(number)
        + "\nExec=/usr/bin/example-new %U\nIcon=example\nCategories=Qt;Utility;\n";
    QEventLoop loop;
    QElapsedTimer timer;
    bool found = false;
    const QMetaObject::Connection connection = QObject::connect(Menu::instance(), &Menu::updateFinished, &loop, [&] {
        QDirIterator it(
            StartMenuUtils::menuDir(), {fileName}, QDir::Files | QDir::System, QDirIterator::Subdirectories);
        if (it.hasNext()) {
            found = true;
            loop.quit();
        }
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    timer.start();
    QFile file(applicationsDir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        return -1;
    }
    file.close();
    loop.exec();
    QObject::disconnect(connection);
    return found ? timer.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    if (!home.isValid() || !generate(home.filePath(QStringLiteral("data/applications")))) {
        std::fprintf(stderr, "Cannot write the applications in %s\n", qPrintable(home.path()));
        return 1;
    }

    const MenuBuilder builder(StartMenuUtils::menuDir());
    QElapsedTimer timer;
    timer.start();
    const bool built = builder.build();
    const double firstMs = timer.nsecsElapsed() / 1e6;
    if (!built) {
        std::fprintf(stderr, "Cannot build the menu directory\n");
        return 1;
    }
    QVector<double> buildMs;
    QVector<double> databaseMs;
    QVector<double> freshBuildMs;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        builder.build();
        buildMs << timer.nsecsElapsed() / 1e6;
        databaseMs << rebuildDatabase();
        // As at the start of a session whose database is not up to date.
        QFile::remove(KSycoca::absoluteFilePath());
        timer.start();
        builder.build();
        freshBuildMs << timer.nsecsElapsed() / 1e6;
    }
    std::printf("menu directory of %d applications (%d generated), %s\n", countLinks(StartMenuUtils::menuDir()),
        Applications,
        MenuBuilder::menuFile().isEmpty() ? "no menu file: table of categories"
                                          : qPrintable(QStringLiteral("menu file ") + MenuBuilder::menuFile()));
    std::printf("first build %.1f ms, median of %d more builds %.1f ms (p90 %.1f)\n", firstMs, Rounds, median(buildMs),
        p90(buildMs));
    std::printf("build without KService's database: median %.1f ms (p90 %.1f); kbuildsycoca5 --noincremental: "
                "median %.1f ms (p90 %.1f); ratio %.2f (goal: at most 1)\n",
        median(freshBuildMs), p90(freshBuildMs), median(databaseMs), p90(databaseMs),
        median(freshBuildMs) / median(databaseMs));

    Menu::instance()->update();
    QEventLoop settled;
    QObject::connect(Menu::instance(), &Menu::updateFinished, &settled, &QEventLoop::quit);
    settled.exec();
    QVector<double> delays;
    for (int round = 0; round < 5; ++round) {
        QThread::msleep(2000); // well apart, as installations are
        delays << installedToMenu(home.filePath(QStringLiteral("data/applications")), round);
    }
    std::printf("new desktop file to the menu directory: median %.1f ms (p90 %.1f) over %d (goal: at most 1000 ms)\n",
        median(delays), p90(delays), int(delays.size()));
    return 0;
}
