// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubuilder.h"

#include "kivodesktopentry.h"
#include "kivologging.h"
#include "kivouidesktopentry.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

struct Category
{
    const char *id;
    const char *xdgCategories; // ';'-separated main categories that map here
    const char *name;
    const char *comment;
    const char *icon;
};

// clang-format off
const Category Categories[] = {
    {"Multimedia", "AudioVideo;Audio;Video", QT_TRANSLATE_NOOP("Menu", "Multimedia"), QT_TRANSLATE_NOOP("Menu", "Music, video and sound"), "applications-multimedia"},
    {"Development", "Development", QT_TRANSLATE_NOOP("Menu", "Development"), QT_TRANSLATE_NOOP("Menu", "Programming tools"), "applications-development"},
    {"Education", "Education", QT_TRANSLATE_NOOP("Menu", "Education"), QT_TRANSLATE_NOOP("Menu", "Learning programs"), "applications-education"},
    {"Games", "Game", QT_TRANSLATE_NOOP("Menu", "Games"), QT_TRANSLATE_NOOP("Menu", "Games and amusements"), "applications-games"},
    {"Graphics", "Graphics", QT_TRANSLATE_NOOP("Menu", "Graphics"), QT_TRANSLATE_NOOP("Menu", "Drawing and picture tools"), "applications-graphics"},
    {"Internet", "Network", QT_TRANSLATE_NOOP("Menu", "Internet"), QT_TRANSLATE_NOOP("Menu", "Browsing, mail and chat"), "applications-internet"},
    {"Office", "Office", QT_TRANSLATE_NOOP("Menu", "Office"), QT_TRANSLATE_NOOP("Menu", "Documents and spreadsheets"), "applications-office"},
    {"Science", "Science", QT_TRANSLATE_NOOP("Menu", "Science"), QT_TRANSLATE_NOOP("Menu", "Scientific programs"), "applications-science"},
    {"Settings", "Settings", QT_TRANSLATE_NOOP("Menu", "Settings"), QT_TRANSLATE_NOOP("Menu", "Configuration of the system"), "preferences-system"},
    {"System", "System", QT_TRANSLATE_NOOP("Menu", "System"), QT_TRANSLATE_NOOP("Menu", "System tools"), "applications-system"},
    {"Utilities", "Utility", QT_TRANSLATE_NOOP("Menu", "Utilities"), QT_TRANSLATE_NOOP("Menu", "Small tools"), "applications-utilities"},
    {"Other", "", QT_TRANSLATE_NOOP("Menu", "Other"), QT_TRANSLATE_NOOP("Menu", "Applications that fit no other category"), "applications-other"},
};
// clang-format on
const Category &OtherCategory = Categories[std::size(Categories) - 1];

struct Application
{
    QString id; // desktop file id, such as "org.kde.kate.desktop"
    QString path;
    QString name;
};

const Category &categoryOf(const QStringList &xdgCategories)
{
    for (const QString &value : xdgCategories) {
        for (const Category &category : Categories) {
            if (QString::fromLatin1(category.xdgCategories).split(QLatin1Char(';')).contains(value)) {
                return category;
            }
        }
    }
    return OtherCategory;
}

// Whether the desktop file at @p path is an application to list; broken files
// are named in the debug output, files hidden on purpose are not.
bool isListedApplication(const QString &path, QString *name, QStringList *categories)
{
    const KivoDesktopEntry entry(QFile::encodeName(path).toStdString());
    if (!entry.isLoaded()) {
        return false; // the reader said why
    }
    if (!entry.isValid()) {
        qCDebug(LOG_GENERAL) << "Skipping invalid desktop file" << path;
        return false;
    }
    if (entry.type() != "Application") {
        qCDebug(LOG_GENERAL) << "Skipping desktop file that is no application:" << path;
        return false;
    }
    if (!entry.isSuitable(nullptr) || !entry.isDisplayable(nullptr) || !entry.isForKivo(nullptr)) {
        return false;
    }
    *name = QString::fromStdString(entry.localNameOrFallback());
    *categories
        = QString::fromStdString(entry.getUnknownValue("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return true;
}

// A ".directory" file; its SortOrder is a list as KDE's configuration writes it.
bool writeDirectoryFile(const QString &dir, const QString &name, const QString &comment, const QString &icon,
    const QStringList &sortOrder, QString *error)
{
    QStringList escaped;
    for (QString id : sortOrder) {
        escaped
            << id.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(','), QStringLiteral("\\,"));
    }
    KivoUIDesktopEntry file;
    file.setFilePath(dir + QStringLiteral("/.directory"));
    file.setType(QStringLiteral("Directory"));
    file.setName(name);
    if (!comment.isEmpty()) {
        file.setComment(comment);
    }
    file.setIcon(icon);
    file.setEntry(QStringLiteral("SortOrder"), escaped.join(QLatin1Char(',')));
    if (!file.save()) {
        *error = file.filePath() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool fits(const QString &fileName)
{
    return QFile::encodeName(fileName).size() <= NAME_MAX;
}

void sortByName(QVector<Application> &applications)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(applications.begin(), applications.end(),
        [&collator](const Application &a, const Application &b) { return collator.compare(a.name, b.name) < 0; });
}

bool replaceWithSymlink(const QString &linkPath, const QString &target)
{
    const QString temporary = linkPath + QStringLiteral(".new");
    QFile::remove(temporary);
    if (!QFile::link(target, temporary)) {
        return false;
    }
    // A real folder from an earlier layout cannot be replaced by rename.
    const QFileInfo old(linkPath);
    if (old.isDir() && !old.isSymLink()) {
        QDir(linkPath).removeRecursively();
    }
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(linkPath).constData()) == 0;
}

} // namespace

MenuBuilder::MenuBuilder(const QString &menuDir)
    : m_menuDir(QDir::cleanPath(menuDir))
{ }

QStringList MenuBuilder::applicationDirs()
{
    return QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("applications"), QStandardPaths::LocateDirectory);
}

bool MenuBuilder::build(const QStringList &applicationDirs, QString *error) const
{
    QString reason;
    const auto fail = [&](const QString &why) {
        qCDebug(LOG_GENERAL) << "Cannot write the menu directory" << m_menuDir << why;
        if (error) {
            *error = why;
        }
        return false;
    };
    // Collect by desktop file id: the first folder that has an id decides, even
    // when that file hides the application.
    QSet<QString> seen;
    QMap<QString, QVector<Application>> byCategory;
    for (const QString &root : applicationDirs) {
        const QDir rootDir(root);
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::System | QDir::Hidden,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = rootDir.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id)) {
                continue;
            }
            seen.insert(id);
            if (!fits(id)) {
                // Its copy could not be named; it must not cost the whole menu.
                qCDebug(LOG_GENERAL) << "Skipping desktop file whose id is too long for a file name:" << path;
                continue;
            }
            QString name;
            QStringList xdgCategories;
            if (isListedApplication(path, &name, &xdgCategories)) {
                byCategory[QLatin1String(categoryOf(xdgCategories).id)].append(
                    {id, it.fileInfo().absoluteFilePath(), name});
            }
        }
    }

    const QFileInfo menuInfo(m_menuDir);
    const QString base = menuInfo.absolutePath();
    if (!QDir().mkpath(base)) {
        return fail(QStringLiteral("cannot create ") + base);
    }
    QTemporaryDir generation(base + QLatin1Char('/') + menuInfo.fileName() + QStringLiteral("-XXXXXX"));
    if (!generation.isValid()) {
        return fail(
            QStringLiteral("cannot create a folder in ") + base + QStringLiteral(": ") + generation.errorString());
    }

    QVector<QPair<QString, QString>> writtenCategories; // name, id
    for (const Category &category : Categories) {
        auto found = byCategory.find(QLatin1String(category.id));
        if (found == byCategory.end()) {
            continue;
        }
        QVector<Application> &applications = *found;
        sortByName(applications);
        const QString dir = generation.filePath(QLatin1String(category.id));
        const QString name = QCoreApplication::translate("Menu", category.name);
        QStringList sortOrder;
        if (!QDir().mkdir(dir)) {
            return fail(QStringLiteral("cannot create ") + dir);
        }
        for (const Application &application : qAsConst(applications)) {
            if (!QFile::link(application.path, dir + QLatin1Char('/') + application.id)) {
                return fail(QStringLiteral("cannot link ") + application.path);
            }
            sortOrder << application.id;
        }
        if (!writeDirectoryFile(dir, name, QCoreApplication::translate("Menu", category.comment),
                QLatin1String(category.icon), sortOrder, &reason)) {
            return fail(reason);
        }
        writtenCategories.append({name, QLatin1String(category.id)});
    }
    // Categories by name, "Other" last.
    QCollator collator;
    std::sort(writtenCategories.begin(), writtenCategories.end(),
        [&collator](const QPair<QString, QString> &a, const QPair<QString, QString> &b) {
            const bool aOther = a.second == QLatin1String(OtherCategory.id);
            const bool bOther = b.second == QLatin1String(OtherCategory.id);
            if (aOther != bOther) {
                return bOther;
            }
            return collator.compare(a.first, b.first) < 0;
        });
    QStringList categoryOrder;
    for (const auto &category : qAsConst(writtenCategories)) {
        categoryOrder << category.second;
    }
    if (!writeDirectoryFile(generation.path(), QCoreApplication::translate("Menu", "Applications"), QString(),
            QStringLiteral("applications-all"), categoryOrder, &reason)) {
        return fail(reason);
    }
    if (!replaceWithSymlink(m_menuDir, QFileInfo(generation.path()).fileName())) {
        return fail(QStringLiteral("cannot replace ") + m_menuDir);
    }
    generation.setAutoRemove(false);

    // Drop the earlier trees; a reader still inside one ends with a partial list.
    const QDir baseDir(base);
    const QStringList generations
        = baseDir.entryList({menuInfo.fileName() + QStringLiteral("-??????")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : generations) {
        if (name != QFileInfo(generation.path()).fileName()) {
            QDir(baseDir.filePath(name)).removeRecursively();
        }
    }
    qCDebug(LOG_GENERAL) << "Menu directory written with" << categoryOrder.size() << "categories";
    return true;
}
