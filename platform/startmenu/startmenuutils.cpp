// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuutils.h"

#include "kivodirs.h"
#include "kivologging.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Hidden folders and links to folders are included, sorted by name. A path that does not exist
// gives an empty list.
QStringList subdirectories(const QString &path)
{
    QStringList result;
    const QDir dir(path);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        result << dir.filePath(name);
    }
    return result;
}

const QString DefaultHelpLanguage = QStringLiteral("ru");

QString helpCollection(const QString &language)
{
    return QString::fromStdString(
        GetKivoDataFile(QStringLiteral("doc/kivo/qthelp/%1/kivohelp.qhc").arg(language).toStdString()));
}

// Works on the raw bytes of file names and turns them into QString only for the result. The
// visited set holds device and inode numbers, not paths, so a folder reached both directly and
// through a link is read once, and a link back to a parent ends the recursion.
void collectDesktopFiles(
    const QByteArray &folder, bool hidden, QSet<QPair<qint64, qint64>> *visited, QStringList *paths)
{
    struct stat status;
    if (::stat(folder.constData(), &status) != 0 || visited->contains({qint64(status.st_dev), qint64(status.st_ino)})) {
        return;
    }
    visited->insert({qint64(status.st_dev), qint64(status.st_ino)});
    // The unique_ptr closes the folder on each way out and skips closedir() for null. One folder
    // stays open per level of the recursion.
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir) {
        return;
    }
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || (!hidden && name.startsWith('.'))) {
            continue;
        }
        const QByteArray path = folder + '/' + name;
        // The first test spares the usual spelling a lower-case copy; the second catches names
        // such as "App.DESKTOP".
        const bool desktopFile = name.endsWith(".desktop") || name.toLower().endsWith(".desktop");
        bool isFolder = entry->d_type == DT_DIR;
        // readdir() reports a link as a link, and some file systems report no type at all, so only
        // stat() tells whether such an entry leads to a folder.
        if (!desktopFile && (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)) {
            // Overwriting status is fine here: the folder's own numbers are already in visited.
            isFolder = ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder) {
            collectDesktopFiles(path, hidden, visited, paths);
        } else if (desktopFile) {
            paths->append(QFile::decodeName(path));
        }
    }
}

} // namespace

namespace StartMenuUtils {

void enableDebug(bool enable)
{
    // The category's accessor returns a const reference, while setEnabled() changes the category
    // for the whole process.
    const_cast<QLoggingCategory &>(LOG_GENERAL()).setEnabled(QtDebugMsg, enable);
}

QString menuDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/kivo-start-menu/menu");
}

QString installedDesktopFile(const QString &menuPath)
{
    // Any generation of the tree, also one a reader still holds after a swap.
    const QString menuBase = QFileInfo(menuDir()).absolutePath() + QLatin1Char('/');
    // Cleaning resolves ".." before the prefix test, so "menu/../../other/a.desktop" does not
    // count as a menu entry. The slash at the end of menuBase keeps out sibling folders whose
    // names merely start alike.
    if (!QDir::isAbsolutePath(menuPath) || !QDir::cleanPath(menuPath).startsWith(menuBase)) {
        return menuPath;
    }
    const QFileInfo entry(menuPath);
    // isDir() follows the link, so a link to a folder comes back unchanged. A link whose target is
    // gone still gives that target.
    return entry.isSymLink() && !entry.isDir() ? entry.symLinkTarget() : menuPath;
}

QStringList desktopFilesUnder(const QString &folder, bool hidden)
{
    QStringList paths;
    QSet<QPair<qint64, qint64>> visited;
    collectDesktopFiles(QFile::encodeName(folder), hidden, &visited, &paths);
    return paths;
}

QStringList menuPathsToWatch()
{
    const QString root = menuDir();
    if (!QFileInfo(root).isDir()) {
        return {};
    }
    // One level is enough, since sub-menus are folders beside their parents, named like
    // "Games-Arcade".
    return QStringList{root} + subdirectories(root);
}

QStringList iconDirsToWatch()
{
    QStringList bases = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    bases << QDir::homePath() + QStringLiteral("/.icons");
    QStringList result;
    for (const QString &base : qAsConst(bases)) {
        if (!QFileInfo(base).isDir()) {
            continue;
        }
        result << base;
        // Themes lay out their application icons either as <size>/apps or as apps/<size>.
        for (const QString &theme : subdirectories(base)) {
            result << theme;
            for (const QString &sub : subdirectories(theme)) {
                const QString apps = sub + QStringLiteral("/apps");
                // "hicolor/48x48" matches here through "hicolor/48x48/apps"; "breeze/apps" has no
                // "apps" inside and falls to the next branch, which adds it with its size folders.
                if (QFileInfo(apps).isDir()) {
                    result << apps;
                } else if (sub.endsWith(QLatin1String("/apps"))) {
                    result << sub << subdirectories(sub);
                }
            }
        }
    }
    result << QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("pixmaps"), QStandardPaths::LocateDirectory);
    result.removeDuplicates();
    return result;
}

int compareNames(const QString &a, const QString &b)
{
    // A collator is not to be shared between threads; one each, in the locale of its first use.
    thread_local const QCollator collator = [] {
        QCollator result;
        result.setCaseSensitivity(Qt::CaseInsensitive);
        return result;
    }();
    const int order = collator.compare(a, b);
    // "ark" and "Ark" collate as 0; the character codes then put "Ark" first.
    return order != 0 ? order : a.compare(b); // names alike but for case keep a fixed order
}

QString helpLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    for (const QString &language : languages) {
        // Only the language part counts: "pt-BR" looks for "pt".
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (!code.isEmpty() && !helpCollection(code).isEmpty()) {
            return code;
        }
    }
    // Returned without a check that this collection is installed, hence the fixed path in
    // installedHelpCollection().
    return DefaultHelpLanguage;
}

QString installedHelpCollection()
{
    const QString found = helpCollection(helpLanguage());
    return found.isEmpty() ? QStringLiteral("/usr/share/doc/kivo/qthelp/ru/kivohelp.qhc") : found;
}

QString userHelpDirectory()
{
    return QDir::homePath() + QStringLiteral("/.local/share/kivohelp/") + helpLanguage();
}

QStringList stdStringVectorToQStringList(const std::vector<std::string> &strings)
{
    QStringList result;
    result.reserve(int(strings.size()));
    for (const std::string &s : strings) {
        result << QString::fromStdString(s);
    }
    return result;
}

void inParallel(int count, int threads, const std::function<void(int)> &work)
{
    // Shared by the threads: each increment hands out an index once, so a slow item holds up only
    // its own thread. Items may run at the same time and finish in any order.
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int index = next++; index < count; index = next++) {
            work(index);
        }
    };
    // The calling thread works too: 8 threads for 3 items start 2 helpers. A count of 0 gives -1,
    // so no helper starts and run() ends at once.
    const int helpers = std::min(threads, count) - 1;
    QThreadPool own; // its threads end when it goes
    own.setMaxThreadCount(std::max(1, helpers));
    for (int helper = 0; helper < helpers; ++helper) {
        own.start(run);
    }
    run();
    // The helpers use next and work by reference, so they must end before this function returns;
    // by then every item is done.
    own.waitForDone();
}

} // namespace StartMenuUtils
