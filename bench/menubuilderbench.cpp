// SPDX-License-Identifier: GPL-3.0-or-later
// Times building the menu directory from 2,000 generated applications in the
// user's applications folder, beside the system's own, with the desktop's menu
// file as a user has it. The first build also fills KService's database.
//   build/bin/menubuilderbench

#include "menubuilder.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        builder.build();
        buildMs << timer.nsecsElapsed() / 1e6;
    }
    std::printf("menu directory of %d applications (%d generated), %s\n", countLinks(StartMenuUtils::menuDir()),
        Applications,
        MenuBuilder::menuFile().isEmpty() ? "no menu file: table of categories"
                                          : qPrintable(QStringLiteral("menu file ") + MenuBuilder::menuFile()));
    std::printf("first build %.1f ms, median of %d more builds %.1f ms\n", firstMs, Rounds, median(buildMs));
    return 0;
}
