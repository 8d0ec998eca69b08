// SPDX-License-Identifier: GPL-3.0-or-later
// Generated applications for the benchmarks: desktop files as installed ones
// look, with 22 translations of each translated key.
#pragma once

#include "generatedapplications.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace {

constexpr int FixtureCategories = 40;
constexpr int FixtureApplicationsPerCategory = 50;
constexpr int FixtureApplications = FixtureCategories * FixtureApplicationsPerCategory;

using GeneratedApplications::translated;

inline bool writeFixtureFile(const QString &path, const QByteArray &content)
{
    return GeneratedApplications::write(path, content);
}

inline QString fixtureFileName(int number)
{
    return GeneratedApplications::fileName(number);
}

// Application @p number: "Application <number>", program example-<number>, in Utility.
inline QByteArray fixtureApplication(int number)
{
    return GeneratedApplications::desktopFile(number, "Utility;");
}

// The applications as installed: all in one folder.
inline bool generateInstalledApplications(const QString &dir)
{
    if (!QDir().mkpath(dir)) {
        return false;
    }
    for (int number = 0; number < FixtureApplications; ++number) {
        if (!writeFixtureFile(dir + QLatin1Char('/') + fixtureFileName(number), fixtureApplication(number))) {
            return false;
        }
    }
    return true;
}

// A menu directory as the menu builder writes it: a folder per category with its ".directory".
inline bool generateMenu(const QString &menuDir)
{
    QByteArray categoryOrder;
    for (int c = 0; c < FixtureCategories; ++c) {
        const QByteArray id = "Category" + QByteArray::number(c);
        const QString dir = menuDir + QLatin1Char('/') + QString::fromLatin1(id);
        if (!QDir().mkpath(dir)) {
            return false;
        }
        QByteArray sortOrder;
        for (int a = 0; a < FixtureApplicationsPerCategory; ++a) {
            const int number = c * FixtureApplicationsPerCategory + a;
            const QString fileName = fixtureFileName(number);
            if (!writeFixtureFile(dir + QLatin1Char('/') + fileName, fixtureApplication(number))) {
                return false;
            }
            sortOrder += fileName.toLatin1() + ',';
        }
        if (!writeFixtureFile(dir + QStringLiteral("/.directory"),
                "[Desktop Entry]\nType=Directory\n" + translated("Name", id)
                    + translated("Comment", "Programs of " + id) + "Icon=applications-other\nSortOrder=" + sortOrder
                    + '\n')) {
            return false;
        }
        categoryOrder += id + ',';
    }
    return writeFixtureFile(menuDir + QStringLiteral("/.directory"),
        "[Desktop Entry]\nType=Directory\nName=Applications\nSortOrder=" + categoryOrder + '\n');
}

} // namespace
