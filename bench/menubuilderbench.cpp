// SPDX-License-Identifier: GPL-3.0-or-later
// Times building the menu directory from 2,000 generated applications in the
// user's applications folder, beside the system's own, with the desktop's menu
// file as a user has it, alternating in each round with the reference,
// "kbuildsycoca5 --noincremental" on the same files:
// - the build at the start of a session (a new builder), with KService's
//   database up to date, and with none (the menu has it rebuilt);
// - a rebuild with nothing changed;
// then times newly installed applications until they are in the menu
// directory, through the menu's own watching, and prints the resident memory
// of this process, which did every build, at the end.
//   build/bin/menubuilderbench [rounds]          (default 11)
//   taskset -c 0,1 build/bin/menubuilderbench    (2 cores)
// Pass --own to use the machine's applications only.

#include "benchtools.h"
#include "generatedapplications.h"
#include "menu.h"
#include "menubuilder.h"
#include "startmenuutils.h"

#include <KSycoca>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

constexpr int Applications = 2000;
constexpr int NewApplications = 7;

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

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// As the menu builds at its start: the last session's tree is removed afterwards.
double startBuild()
{
    MenuBuilder builder(StartMenuUtils::menuDir());
    builder.setKeepsEarlierTrees(true);
    const double ms = msOf([&builder] { builder.build(); });
    MenuBuilder::removeTrees(builder.earlierTrees());
    return ms;
}

// From writing a new application's desktop file until its link is in the menu directory.
double installedToMenu(const QString &applicationsDir, int number)
{
    const QString fileName = QStringLiteral("org.example.new%1.desktop").arg(number);
    QEventLoop loop;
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
    QElapsedTimer timer;
    timer.start();
    if (!GeneratedApplications::write(applicationsDir + QLatin1Char('/') + fileName,
            GeneratedApplications::desktopFile(Applications + number, "Qt;Utility;"))) {
        return -1;
    }
    loop.exec();
    QObject::disconnect(connection);
    return found ? timer.nsecsElapsed() / 1e6 : -1;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

void print(const char *what, const std::vector<double> &values, const char *goal)
{
    std::printf("%-58s median %7.1f ms  p90 %7.1f ms  %s\n", what, median(values), percentile(values, 0.9), goal);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    const bool own = app.arguments().contains(QStringLiteral("--own"));
    const int rounds = std::max(1, app.arguments().value(1).toInt() > 0 ? app.arguments().value(1).toInt() : 11);
    const QString applicationsDir = home.filePath(QStringLiteral("data/applications"));
    if (!home.isValid() || !GeneratedApplications::install(applicationsDir, own ? 0 : Applications)) {
        std::fprintf(stderr, "Cannot write the applications in %s\n", qPrintable(home.path()));
        return 1;
    }
    const long startKb = residentKb();

    std::vector<double> reference;
    std::vector<double> withDatabase;
    std::vector<double> withoutDatabase;
    std::vector<double> rebuild;
    MenuBuilder builder(StartMenuUtils::menuDir());
    builder.setKeepsEarlierTrees(true);
    builder.build();
    for (int round = 0; round < rounds; ++round) {
        reference.push_back(runOnce({"/usr/bin/kbuildsycoca5", "--noincremental"}));
        withDatabase.push_back(startBuild());
        // As at the start of a session whose database is missing or out of date.
        QFile::remove(KSycoca::absoluteFilePath());
        withoutDatabase.push_back(startBuild());
        rebuild.push_back(msOf([&builder] { builder.build(); }));
        MenuBuilder::removeTrees(builder.earlierTrees());
    }
    std::printf("menu directory of %d applications (%d generated), %s, %d rounds\n",
        countLinks(StartMenuUtils::menuDir()), own ? 0 : Applications,
        MenuBuilder::menuFile().isEmpty() ? "no menu file: table of categories"
                                          : qPrintable(QStringLiteral("menu file ") + MenuBuilder::menuFile()),
        rounds);
    print("kbuildsycoca5 --noincremental (reference)", reference, "");
    char goal[80];
    std::snprintf(goal, sizeof goal, "ratio %.2f (goal: at most 1)", median(withDatabase) / median(reference));
    print("build at start, KService's database up to date", withDatabase, goal);
    std::snprintf(goal, sizeof goal, "ratio %.2f (goal: at most 1)", median(withoutDatabase) / median(reference));
    print("build at start, no database (rebuilt by kbuildsycoca5)", withoutDatabase, goal);
    print("rebuild, nothing changed", rebuild, "");

    Menu::instance()->update();
    QEventLoop settled;
    QObject::connect(Menu::instance(), &Menu::updateFinished, &settled, &QEventLoop::quit);
    settled.exec();
    std::vector<double> delays;
    for (int round = 0; round < NewApplications; ++round) {
        QThread::msleep(1500); // well apart, as installations are
        delays.push_back(installedToMenu(applicationsDir, round));
    }
    std::snprintf(goal, sizeof goal, "(goal: at most 1000 ms; kbuildsycoca5 above: %.0f ms)", median(reference));
    print("new desktop file to the menu directory", delays, goal);
    std::printf("resident memory: %ld kB after generating, %ld kB after every build\n", startKb, residentKb());
    return 0;
}
