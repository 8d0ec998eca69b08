// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubuilder.h"

#include "kivodesktopentry.h"
#include "kivofiles.h"
#include "kivologging.h"
#include "kivouidesktopentry.h"
#include "startmenuutils.h"

#include <KService>
#include <KServiceGroup>
#include <KSycoca>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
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
    QString path; // the installed desktop file
    QString name;
    QStringList categories;
};

// One folder of the menu directory.
struct Folder
{
    QString id; // the folder's name; empty for the menu directory itself
    QString directoryFile; // the installed ".directory" file whose texts it takes, if any
    QString name;
    QString comment;
    QString icon;
    QVector<Application> applications; // in menu order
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

// Says in the debug output and in @p error why the menu directory is not written.
bool fail(QString *error, const QString &why)
{
    qCDebug(LOG_GENERAL).noquote() << "Cannot write the menu directory:" << why;
    if (error) {
        *error = why;
    }
    return false;
}

// An application whose link could not be named must not cost the whole menu.
bool fitsFileName(const QString &id, const QString &path)
{
    if (QFile::encodeName(id).size() <= NAME_MAX) {
        return true;
    }
    qCDebug(LOG_GENERAL) << "Skipping desktop file whose id is too long for a file name:" << path;
    return false;
}

// The lines of a menu's ".directory" file that give its name, comment and
// icon, in every language and as they stand: KConfig reads only the current
// language, and writes one language at a time. Empty without a Name.
QByteArray directoryTexts(const QString &source)
{
    if (!KivoDesktopEntry(QFile::encodeName(source).toStdString()).isLoaded()) {
        return QByteArray(); // the reader said why
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    static const QRegularExpression textKey(QStringLiteral("^(Name|Comment|Icon)(\\[[^\\]=]+\\])?\\s*="));
    QByteArray texts;
    bool inDesktopEntry = false;
    bool named = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inDesktopEntry = line == "[Desktop Entry]";
        } else if (inDesktopEntry && textKey.match(QString::fromUtf8(line)).hasMatch()) {
            texts += line + '\n';
            named = named || line.startsWith("Name=") || line.startsWith("Name ");
        }
    }
    return named ? texts : QByteArray();
}

// A ".directory" file; its SortOrder is a list as KDE's configuration writes it.
bool writeDirectoryFile(const QString &dir, const Folder &folder, const QStringList &sortOrder, QString *error)
{
    QStringList escaped;
    for (QString id : sortOrder) {
        escaped
            << id.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(','), QStringLiteral("\\,"));
    }
    const QByteArray texts = folder.directoryFile.isEmpty() ? QByteArray() : directoryTexts(folder.directoryFile);
    KivoUIDesktopEntry file;
    file.setFilePath(dir + QStringLiteral("/.directory"));
    file.setType(QStringLiteral("Directory"));
    if (texts.isEmpty()) {
        file.setName(folder.name);
        if (!folder.comment.isEmpty()) {
            file.setComment(folder.comment);
        }
        file.setIcon(folder.icon);
    }
    file.setEntry(QStringLiteral("SortOrder"), escaped.join(QLatin1Char(',')));
    if (!file.save()) {
        return fail(error, file.filePath() + QStringLiteral(": ") + file.errorString());
    }
    // The file's only group is "Desktop Entry"; the tree is not in use before the swap.
    QFile appended(file.filePath());
    if (!texts.isEmpty() && (!appended.open(QIODevice::Append) || appended.write(texts) != texts.size())) {
        return fail(error, file.filePath() + QStringLiteral(": ") + appended.errorString());
    }
    return true;
}

Folder topFolder()
{
    return {QString(), QString(), QCoreApplication::translate("Menu", "Applications"), QString(),
        QStringLiteral("applications-all"), {}};
}

// A folder name for a menu path such as "Games/Arcade/", unique in the tree.
QString folderIdFor(const QString &menuPath, QSet<QString> *taken)
{
    QString base = menuPath;
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) {
        base = QStringLiteral("Menu");
    }
    QString id = base;
    for (int n = 2; taken->contains(id); ++n) {
        id = base + QLatin1Char('-') + QString::number(n);
    }
    taken->insert(id);
    return id;
}

Folder folderOfMenu(const KServiceGroup::Ptr &group, QSet<QString> *takenIds)
{
    Folder folder{
        folderIdFor(group->relPath(), takenIds), QString(), group->caption(), group->comment(), group->icon(), {}};
    const QString directoryFile = group->directoryEntryPath();
    if (QDir::isAbsolutePath(directoryFile) && QFileInfo::exists(directoryFile)) {
        folder.directoryFile = directoryFile;
        return folder;
    }
    // Without its ".directory" file a main category still gets its texts and icon.
    const QString menuName = QDir::cleanPath(group->relPath()).section(QLatin1Char('/'), -1);
    for (const Category &category : Categories) {
        if (menuName == QLatin1String(category.id)) {
            folder.name = QCoreApplication::translate("Menu", category.name);
            folder.comment = QCoreApplication::translate("Menu", category.comment);
            folder.icon = QLatin1String(category.icon);
        }
    }
    return folder;
}

// The menu @p group and its sub-menus, depth first, in the menu's order.
void addMenu(const KServiceGroup::Ptr &group, bool top, QSet<QString> *takenIds, QVector<Folder> *folders)
{
    const int index = folders->size();
    if (top) {
        folders->append(topFolder());
    } else {
        folders->append(folderOfMenu(group, takenIds));
    }
    QSet<QString> listed;
    const KServiceGroup::List entries = group->entries(true, false, false, false);
    for (const KSycocaEntry::Ptr &entry : entries) {
        if (entry->isType(KST_KServiceGroup)) {
            const KServiceGroup::Ptr subMenu(static_cast<KServiceGroup *>(entry.data()));
            if (!subMenu->noDisplay()) {
                addMenu(subMenu, false, takenIds, folders);
            }
            continue;
        }
        if (!entry->isType(KST_KService)) {
            continue;
        }
        const KService::Ptr service(static_cast<KService *>(entry.data()));
        const QString path = QDir::isAbsolutePath(service->entryPath())
            ? service->entryPath()
            : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, service->entryPath());
        const QString id = service->menuId().isEmpty() ? QFileInfo(path).fileName() : service->menuId();
        Application application{id, path, QString(), {}};
        if (!path.isEmpty() && !listed.contains(id) && fitsFileName(id, path)
            && isListedApplication(path, &application.name, &application.categories)) {
            listed.insert(id);
            (*folders)[index].applications.append(application);
        }
    }
}

void sortByName(QVector<Application> &applications)
{
    std::sort(applications.begin(), applications.end(),
        [](const Application &a, const Application &b) { return StartMenuUtils::compareNames(a.name, b.name) < 0; });
}

// Calls @p visit(id, path) for each desktop file of @p applicationDirs under
// its desktop file id; the first folder that has an id decides.
template <typename Visit> void forEachDesktopFile(const QStringList &applicationDirs, Visit visit)
{
    QSet<QString> seen;
    for (const QString &root : applicationDirs) {
        const QDir rootDir(root);
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::System | QDir::Hidden,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = rootDir.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!seen.contains(id)) {
                seen.insert(id);
                visit(id, it.fileInfo().absoluteFilePath());
            }
        }
    }
}

bool startsWithByteOrderMark(const QString &path)
{
    QByteArray contents;
    return kivoReadSmallFile(path, &contents) && contents.startsWith("\xEF\xBB\xBF");
}

// Where the menu would list @p application: beside an application of the same
// categories, else in the menu named after its main category, else on top.
Folder &folderFor(const Application &application, QVector<Folder> &folders)
{
    for (Folder &folder : folders) {
        for (const Application &listed : folder.applications) {
            if (listed.categories == application.categories) {
                return folder;
            }
        }
    }
    const QLatin1String category(categoryOf(application.categories).id);
    for (Folder &folder : folders) {
        if (folder.id == category) {
            return folder;
        }
    }
    return folders.first();
}

// KService's reader drops a desktop file that starts with a UTF-8 byte-order
// mark, which ours accepts: such applications are added where the menu's
// rules most likely put them (its rules themselves are KService's own).
void addDroppedByKService(QVector<Folder> &folders)
{
    QSet<QString> listed;
    for (const Folder &folder : qAsConst(folders)) {
        for (const Application &application : folder.applications) {
            listed.insert(application.id);
        }
    }
    forEachDesktopFile(MenuBuilder::applicationDirs(), [&](const QString &id, const QString &path) {
        Application application{id, path, QString(), {}};
        if (!listed.contains(id) && startsWithByteOrderMark(path) && fitsFileName(id, path)
            && isListedApplication(path, &application.name, &application.categories)) {
            // In name order, as the menu's files are merged unless its layout says otherwise.
            QVector<Application> &applications = folderFor(application, folders).applications;
            applications.insert(std::find_if(applications.begin(), applications.end(),
                                    [&](const Application &listed) {
                                        return StartMenuUtils::compareNames(application.name, listed.name) < 0;
                                    }),
                application);
        }
    });
}

QVector<Folder> foldersOfMenuTree()
{
    KSycoca::self()->ensureCacheValid();
    QVector<Folder> folders;
    QSet<QString> takenIds;
    addMenu(KServiceGroup::root(), true, &takenIds, &folders);
    addDroppedByKService(folders);
    return folders;
}

// The main categories, by name with "Other" last, over the applications folders.
QVector<Folder> foldersOfCategoryTable(const QStringList &applicationDirs)
{
    // A file that hides its application hides it from the folders after its own too.
    QMap<QString, QVector<Application>> byCategory;
    forEachDesktopFile(applicationDirs, [&](const QString &id, const QString &path) {
        Application application{id, path, QString(), {}};
        if (fitsFileName(id, path) && isListedApplication(path, &application.name, &application.categories)) {
            byCategory[QLatin1String(categoryOf(application.categories).id)].append(application);
        }
    });

    QVector<Folder> folders;
    for (const Category &category : Categories) {
        auto found = byCategory.find(QLatin1String(category.id));
        if (found != byCategory.end()) {
            sortByName(*found);
            folders.append({QLatin1String(category.id), QString(), QCoreApplication::translate("Menu", category.name),
                QCoreApplication::translate("Menu", category.comment), QLatin1String(category.icon), *found});
        }
    }
    std::sort(folders.begin(), folders.end(), [](const Folder &a, const Folder &b) {
        const bool aOther = a.id == QLatin1String(OtherCategory.id);
        const bool bOther = b.id == QLatin1String(OtherCategory.id);
        return aOther != bOther ? bOther : StartMenuUtils::compareNames(a.name, b.name) < 0;
    });
    folders.prepend(topFolder());
    return folders;
}

// Writes @p folders into @p root: each with applications as a folder of its
// own, the top one (without id) into @p root itself.
bool writeFolders(const QString &root, const QVector<Folder> &folders, QString *error)
{
    QStringList folderOrder;
    const Folder *top = nullptr;
    for (const Folder &folder : folders) {
        if (folder.id.isEmpty()) {
            top = &folder;
            continue;
        }
        if (folder.applications.isEmpty()) {
            continue;
        }
        const QString dir = root + QLatin1Char('/') + folder.id;
        if (!QDir().mkdir(dir)) {
            return fail(error, QStringLiteral("cannot create ") + dir);
        }
        QStringList sortOrder;
        for (const Application &application : folder.applications) {
            if (!QFile::link(application.path, dir + QLatin1Char('/') + application.id)) {
                return fail(error, QStringLiteral("cannot link ") + application.path + QStringLiteral(" into ") + dir);
            }
            sortOrder << application.id;
        }
        if (!writeDirectoryFile(dir, folder, sortOrder, error)) {
            return false;
        }
        folderOrder << folder.id;
    }
    const Folder own = top ? *top : topFolder();
    for (const Application &application : own.applications) {
        if (!QFile::link(application.path, root + QLatin1Char('/') + application.id)) {
            return fail(error, QStringLiteral("cannot link ") + application.path + QStringLiteral(" into ") + root);
        }
    }
    return writeDirectoryFile(root, own, folderOrder, error);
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

QStringList existingDirs(QStandardPaths::StandardLocation location, const QString &name)
{
    return QStandardPaths::locateAll(location, name, QStandardPaths::LocateDirectory);
}

// Writes @p folders aside and swaps them in place of the menu directory; @p source names them in the debug output.
bool writeMenuDirectory(const QString &menuDir, const QVector<Folder> &folders, const QString &source, QString *error)
{
    const QFileInfo menuInfo(menuDir);
    const QString base = menuInfo.absolutePath();
    if (!QDir().mkpath(base)) {
        return fail(error, QStringLiteral("cannot create ") + base);
    }
    QTemporaryDir generation(base + QLatin1Char('/') + menuInfo.fileName() + QStringLiteral("-XXXXXX"));
    if (!generation.isValid()) {
        return fail(error,
            QStringLiteral("cannot create a folder in ") + base + QStringLiteral(": ") + generation.errorString());
    }
    if (!writeFolders(generation.path(), folders, error)) {
        return false;
    }
    if (!replaceWithSymlink(menuDir, QFileInfo(generation.path()).fileName())) {
        return fail(error, QStringLiteral("cannot replace ") + menuDir);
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
    qCDebug(LOG_GENERAL).noquote() << "Menu directory written from" << source;
    return true;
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

QString MenuBuilder::menuFile()
{
    // KService's choice: the menu of the prefix, else its own.
    const QString prefix = qEnvironmentVariable("XDG_MENU_PREFIX");
    const QString own = QStringLiteral("kf5-applications.menu");
    for (const QString &name : QStringList{prefix + own, own}) {
        const QString path
            = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("menus/") + name);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return QString();
}

QStringList MenuBuilder::sourceDirs()
{
    QStringList dirs;
    for (const QString &root : applicationDirs()) {
        dirs << root;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            dirs << it.next();
        }
    }
    dirs << existingDirs(QStandardPaths::GenericConfigLocation, QStringLiteral("menus"))
         << existingDirs(QStandardPaths::GenericDataLocation, QStringLiteral("desktop-directories"));
    return dirs;
}

bool MenuBuilder::build(QString *error) const
{
    const QString menu = menuFile();
    return menu.isEmpty() ? build(applicationDirs(), error)
                          : writeMenuDirectory(m_menuDir, foldersOfMenuTree(), menu, error);
}

bool MenuBuilder::build(const QStringList &applicationDirs, QString *error) const
{
    return writeMenuDirectory(
        m_menuDir, foldersOfCategoryTable(applicationDirs), QStringLiteral("the main categories"), error);
}
