// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop files as installed applications carry them, for the benchmarks that
// need many applications.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace GeneratedApplications {

inline const char *const Languages[] = {"ar", "ca", "cs", "da", "de", "el", "es", "fi", "fr", "hu", "it", "ja", "ko",
    "nl", "pl", "pt", "pt_BR", "ru", "sv", "tr", "uk", "zh_CN"};

// The main categories of the XDG menu, which the menu makes its categories of.
inline const char *const MainCategories[] = {"AudioVideo", "Development", "Education", "Game", "Graphics", "Network",
    "Office", "Science", "Settings", "System", "Utility"};

/** A key with its translations. */
inline QByteArray translated(const QByteArray &key, const QByteArray &value)
{
    QByteArray lines = key + '=' + value + '\n';
    for (const char *language : Languages) {
        lines += key + '[' + language + "]=" + value + " (" + language + ")\n";
    }
    return lines;
}

inline bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/** The desktop file of application number @p number, in @p categories. */
inline QByteArray desktopFile(int number, const QByteArray &categories)
{
    const QByteArray name = "Application " + QByteArray::number(number);
    return "[Desktop Entry]\nType=Application\nVersion=1.0\n" + translated("Name", name)
        + translated("GenericName", "Example program") + translated("Comment", "Does what " + name + " does")
        + translated("Keywords", "example;program;") + "Exec=/usr/bin/example-" + QByteArray::number(number)
        + " %U\nIcon=" + (number % 2 ? "applications-other" : "utilities-terminal")
        + "\nTerminal=false\nCategories=" + categories + "\nMimeType=text/plain;\nStartupNotify=true\n";
}

/** The file name of application number @p number. */
inline QString fileName(int number)
{
    return QStringLiteral("org.example.app%1.desktop").arg(number);
}

/** Installs @p count applications spread over the main categories into @p dir. */
inline bool install(const QString &dir, int count)
{
    if (!QDir().mkpath(dir)) {
        return false;
    }
    constexpr int categoryCount = int(sizeof(MainCategories) / sizeof(MainCategories[0]));
    for (int number = 0; number < count; ++number) {
        const QByteArray categories = QByteArray(MainCategories[number % categoryCount]) + ';';
        if (!write(dir + QLatin1Char('/') + fileName(number), desktopFile(number, categories))) {
            return false;
        }
    }
    return true;
}

} // namespace GeneratedApplications
