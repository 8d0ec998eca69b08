// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubuilder.h"

#include "kivodesktopentry.h"
#include "kivologging.h"
#include "kivouidesktopentry.h"
#include "startmenuutils.h"

#include <KService>
#include <KServiceGroup>
#include <KSycoca>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// kbuildsycoca5 takes about a second for 2,000 applications.
constexpr int DatabaseTimeoutMs = 60000;
// From this many desktop files to read on, the pool's threads read them.
constexpr int ParallelChecks = 64;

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
MenuBuilder::Check checkApplication(const QString &path)
{
    MenuBuilder::Check check;
    const QFileInfo info(path);
    check.modified = info.lastModified();
    check.size = info.size();
    const KivoDesktopEntry entry(QFile::encodeName(path).toStdString());
    if (!entry.isLoaded()) {
        return check; // the reader said why
    }
    if (!entry.isValid()) {
        qCDebug(LOG_GENERAL) << "Skipping invalid desktop file" << path;
        return check;
    }
    if (entry.type() != "Application") {
        qCDebug(LOG_GENERAL) << "Skipping desktop file that is no application:" << path;
        return check;
    }
    // Also of an application not listed: whether it keeps its place once listed depends on them.
    check.name = QString::fromStdString(entry.localNameOrFallback());
    check.categories
        = QString::fromStdString(entry.getUnknownValue("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    int suitable = KivoDesktopEntry::Ok;
    // The TryExec program may come later than its desktop file: look again then.
    check.lasting = entry.isSuitable(&suitable) || suitable != KivoDesktopEntry::ProgramMissing;
    check.listed = suitable == KivoDesktopEntry::Ok && entry.isDisplayable(nullptr) && entry.isForKivo(nullptr);
    return check;
}

// An application found in the sources, to be checked before it is listed.
struct Candidate
{
    int folder;
    QString id;
    QString path;
    MenuBuilder::Check check;
};

// Beside kbuildsycoca5 a build leaves it a core.
int threadsBesideDatabaseRebuild()
{
    return std::max(1, QThread::idealThreadCount() - 1);
}

bool isUnchanged(const QString &path, const MenuBuilder::Check &check)
{
    const QFileInfo info(path);
    return info.lastModified() == check.modified && info.size() == check.size;
}

// Checks the candidates on the pool's threads: reading the desktop files is
// most of a build. A file unchanged since an earlier build of @p cache is not
// read again; one of @p checkedNow is taken as it is (a change since comes
// with the next build). @p threads read side by side at most.
void checkCandidates(QVector<Candidate> &candidates, MenuBuilder::CheckCache &cache,
    const QSet<QString> &checkedNow = {}, int threads = QThread::idealThreadCount())
{
    QVector<Candidate *> unknown;
    for (Candidate &candidate : candidates) {
        const auto known = cache.constFind(candidate.path);
        if (known != cache.constEnd()) {
            if (checkedNow.contains(candidate.path) || isUnchanged(candidate.path, *known)) {
                candidate.check = *known;
                continue;
            }
        }
        unknown << &candidate;
    }
    // A few are read here: the pool would gain little, and their messages keep the order of the files.
    StartMenuUtils::inParallel(unknown.size(), unknown.size() < ParallelChecks ? 1 : threads,
        [&unknown](int index) { unknown[index]->check = checkApplication(unknown[index]->path); });
    for (const Candidate *candidate : qAsConst(unknown)) {
        if (candidate->check.lasting) {
            cache.insert(candidate->path, candidate->check);
        } else {
            cache.remove(candidate->path);
        }
    }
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

// The applications of the applications folders by desktop file id: the first
// folder that has an id decides, even when that file hides the application.
QVector<Candidate> applicationsIn(const QStringList &applicationDirs)
{
    QSet<QString> seen;
    QVector<Candidate> candidates;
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
            candidates.append({0, id, it.fileInfo().absoluteFilePath(), {}});
        }
    }
    return candidates;
}

// The menu @p group and its sub-menus, depth first, in the menu's order.
void addMenu(const KServiceGroup::Ptr &group, bool top, QSet<QString> *takenIds, QVector<Folder> *folders,
    QVector<Candidate> *candidates)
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
                addMenu(subMenu, false, takenIds, folders, candidates);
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
        if (!path.isEmpty() && !listed.contains(id) && fitsFileName(id, path)) {
            listed.insert(id);
            candidates->append({index, id, path, {}});
        }
    }
}

} // namespace

namespace {

// Which file a path names now; of none when it names none.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
};

// The database that our last kbuildsycoca5 run wrote, and when the run began:
// the run reads the folders as they were then, and KService takes a folder
// changed since for a database to be rebuilt, which it does in the process
// that asks, with a full read of the desktop files and the MIME database.
struct DatabaseRun
{
    FileIdentity database;
    QDateTime started;
};
QMutex s_lastRunMutex;
DatabaseRun s_lastRun;

FileIdentity identityOf(const QByteArray &path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 ? FileIdentity{status.st_dev, status.st_ino} : FileIdentity{};
}

// Appends what is in @p fd without blocking; false at its end.
bool drain(int fd, QByteArray *text)
{
    char buffer[4096];
    for (;;) {
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read > 0) {
            text->append(buffer, int(read));
        } else if (read == 0) {
            return false;
        } else if (errno != EINTR) {
            return errno == EAGAIN;
        }
    }
}

void reportFailure(int status, const QByteArray &output)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    qCDebug(LOG_GENERAL).noquote() << "kbuildsycoca5 did not rebuild KService's database:"
                                   << (WIFEXITED(status) ? QStringLiteral("exit code %1").arg(WEXITSTATUS(status))
                                                         : QStringLiteral("ended by a signal"))
                                   << QString::fromLocal8Bit(output).trimmed();
}

// Waits for the end of @p pid, which writes to @p output, and reports a failure.
void reap(pid_t pid, int output, QByteArray text)
{
    pollfd readable{output, POLLIN, 0};
    while (drain(output, &text)) {
        ::poll(&readable, 1, -1);
    }
    ::close(output);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    reportFailure(status, text);
}

// Watches the folder of @p database for files that are written or moved
// there; -1 when it cannot.
int watchFolderOf(const QString &database)
{
    const QString folder = QFileInfo(database).absolutePath();
    QDir().mkpath(folder); // kbuildsycoca5 would make it
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd >= 0
        && ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE)
            < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void closeWatch(int fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace

// In a process of its own: built in ours, its memory would stay with the menu
// for the rest of the session. Without the program KService builds it here as
// before. The program takes about a tenth of its time to wind down once the
// database is in place; it is reaped beside.
void MenuBuilder::rebuildDatabase()
{
    const QString databasePath = KSycoca::absoluteFilePath();
    const QByteArray database = QFile::encodeName(databasePath);
    const FileIdentity before = identityOf(database);
    const QDateTime started = QDateTime::currentDateTime();
    const int watch = watchFolderOf(databasePath);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        qCDebug(LOG_GENERAL) << "Cannot start kbuildsycoca5:" << std::strerror(errno);
        closeWatch(watch);
        return;
    }
    // It talks at every run; only a failure is told.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    // Its incremental mode reads every file all the same, and is slower.
    char program[] = "kbuildsycoca5";
    char option[] = "--noincremental";
    char *arguments[] = {program, option, nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        closeWatch(watch);
        qCDebug(LOG_GENERAL) << "Cannot start kbuildsycoca5:" << std::strerror(spawned);
        return;
    }
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);
    QByteArray text;
    const auto replaced = [&database, &before, &started] {
        const FileIdentity now = identityOf(database);
        if (now.inode == 0 || now == before) {
            return false;
        }
        const QMutexLocker locker(&s_lastRunMutex);
        s_lastRun = {now, started};
        return true;
    };
    // Woken by its output, its end (the pipe closes) and the files written
    // beside the database; without a watch, it looks every few milliseconds.
    QElapsedTimer running;
    running.start();
    bool ended = false;
    while (!replaced()) {
        const qint64 left = DatabaseTimeoutMs - running.elapsed();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            text += "timed out";
            break;
        }
        pollfd ready[] = {{output[0], POLLIN, 0}, {watch, POLLIN, 0}};
        ::poll(ready, watch < 0 ? 1 : 2, int(watch < 0 ? std::min<qint64>(left, 5) : left));
        char events[4096];
        while (watch >= 0 && ::read(watch, events, sizeof events) > 0) { }
        if (!drain(output[0], &text)) {
            ended = true;
            break;
        }
    }
    closeWatch(watch);
    if (!ended) {
        QThreadPool::globalInstance()->start([pid, fd = output[0], text] { reap(pid, fd, text); });
        return;
    }
    reap(pid, output[0], text);
    replaced();
}

// Folders changed in the same millisecond as the database count as changed.
bool MenuBuilder::databaseIsStale()
{
    const QString path = KSycoca::absoluteFilePath();
    const QFileInfo database(path);
    if (!database.exists()) {
        return true;
    }
    QDateTime built = database.lastModified();
    {
        const QMutexLocker locker(&s_lastRunMutex);
        if (s_lastRun.database == identityOf(QFile::encodeName(path))) {
            built = s_lastRun.started;
        }
    }
    const QStringList dirs = MenuBuilder::sourceDirs();
    return std::any_of(
        dirs.cbegin(), dirs.cend(), [&built](const QString &dir) { return QFileInfo(dir).lastModified() >= built; });
}

namespace {

Application applicationOf(const Candidate &candidate)
{
    return {candidate.id, candidate.path, candidate.check.name, candidate.check.categories};
}

// Where the menu would list an application of @p categories: the folder of an
// application of the same categories, else the menu named after its main
// category, else the top menu.
int folderFor(const QStringList &categories, const QVector<Folder> &folders)
{
    for (int index = 0; index < folders.size(); ++index) {
        for (const Application &listed : folders[index].applications) {
            if (listed.categories == categories) {
                return index;
            }
        }
    }
    const QLatin1String category(categoryOf(categories).id);
    for (int index = 0; index < folders.size(); ++index) {
        if (folders[index].id == category) {
            return index;
        }
    }
    return 0;
}

// Adds applications that the menu's own rules did not place where they most
// likely put them; in name order, as the menu merges its files unless its
// layout says otherwise.
void placeByCategories(const QVector<const Candidate *> &guessed, QVector<Folder> &folders)
{
    for (const Candidate *candidate : guessed) {
        const Application application = applicationOf(*candidate);
        QVector<Application> &applications = folders[folderFor(application.categories, folders)].applications;
        applications.insert(std::find_if(applications.begin(), applications.end(),
                                [&application](const Application &other) {
                                    return StartMenuUtils::compareNames(application.name, other.name) < 0;
                                }),
            application);
    }
}

} // namespace

// What the last build over KService's menu tree found, for placing the
// desktop files that changed since without the database.
struct MenuBuilder::Layout
{
    QVector<Folder> folders; // the tree's, without their applications
    QVector<Candidate> tree; // the applications of the tree, listed or not, in its order
    CheckCache left; // by id: desktop files that the menu leaves out, as they were then
};

namespace {

// The applications that KService's database lacks are placed by our own
// reader: those new since the database was built, and those its reader drops
// (it refuses a file that starts with a UTF-8 byte-order mark). Files that it
// knows and its menu leaves out stay out.
// @p applications are those of the applications folders, @p checkedNow those of them read in this build.
void addUnknownToKService(MenuBuilder::Layout &layout, QVector<Folder> &folders, MenuBuilder::CheckCache &cache,
    const QVector<Candidate> &applications, const QSet<QString> &checkedNow)
{
    QSet<QString> inTree;
    for (const Candidate &candidate : qAsConst(layout.tree)) {
        inTree.insert(candidate.id);
    }
    QVector<Candidate> unknown;
    for (const Candidate &candidate : applications) {
        if (inTree.contains(candidate.id)) {
            continue;
        }
        if (KService::serviceByMenuId(candidate.id)) {
            const QFileInfo info(candidate.path);
            MenuBuilder::Check unchanged;
            unchanged.modified = info.lastModified();
            unchanged.size = info.size();
            layout.left.insert(candidate.id, unchanged);
        } else if (fitsFileName(candidate.id, candidate.path)) {
            unknown << candidate;
        }
    }
    checkCandidates(unknown, cache, checkedNow);
    QVector<const Candidate *> guessed;
    for (const Candidate &candidate : qAsConst(unknown)) {
        if (candidate.check.listed) {
            guessed << &candidate;
        } else {
            layout.left.insert(candidate.id, candidate.check);
        }
    }
    placeByCategories(guessed, folders);
}

// @p earlierChecks gives what earlier builds read, once, when the reading
// begins; @p whileDatabaseRebuilds gets the applications of the applications
// folders, checked, on another thread while kbuildsycoca5 runs, if it runs.
QVector<Folder> foldersOfMenuTree(bool sourcesChanged, const std::function<MenuBuilder::CheckCache()> &earlierChecks,
    MenuBuilder::Layout &layout, const std::function<void(const QVector<Candidate> &)> &whileDatabaseRebuilds)
{
    QVector<Candidate> applications;
    QSet<QString> checkedNow;
    MenuBuilder::CheckCache cache;
    if (sourcesChanged || MenuBuilder::databaseIsStale()) {
        // The desktop files are read meanwhile, so that the walk finds them
        // checked, on a thread that ends with the reading (see
        // StartMenuUtils::inParallel()). kbuildsycoca5 is started from this
        // thread, which runs already: a new one would wait for a core behind
        // the reading's.
        const std::unique_ptr<QThread> reading(QThread::create([&] {
            cache = earlierChecks();
            applications = applicationsIn(MenuBuilder::applicationDirs());
            checkCandidates(applications, cache, {}, threadsBesideDatabaseRebuild());
            whileDatabaseRebuilds(applications);
        }));
        reading->start();
        MenuBuilder::rebuildDatabase();
        reading->wait();
        for (const Candidate &candidate : qAsConst(applications)) {
            checkedNow.insert(candidate.path);
        }
    } else {
        cache = earlierChecks();
        applications = applicationsIn(MenuBuilder::applicationDirs());
    }
    // KService's database of this thread; a thread of its own for each build
    // reads the database anew.
    KSycoca::self()->ensureCacheValid();
    QVector<Folder> folders;
    QSet<QString> takenIds;
    addMenu(KServiceGroup::root(), true, &takenIds, &folders, &layout.tree);
    checkCandidates(layout.tree, cache, checkedNow);
    layout.folders = folders;
    for (const Candidate &candidate : qAsConst(layout.tree)) {
        if (candidate.check.listed) {
            folders[candidate.folder].applications.append(applicationOf(candidate));
        }
    }
    addUnknownToKService(layout, folders, cache, applications, checkedNow);
    return folders;
}

// The folders of @p layout with the applications as they are now: the
// changed ones by our own reader, until the next build over the database.
// An application keeps its place while its categories stay the same.
// @p current are the applications of the applications folders, checked.
QVector<Folder> foldersOfChanges(const MenuBuilder::Layout &layout, QVector<Candidate> current)
{
    current.erase(std::remove_if(current.begin(), current.end(),
                      [](const Candidate &candidate) { return !fitsFileName(candidate.id, candidate.path); }),
        current.end());
    QHash<QString, const Candidate *> byId;
    for (const Candidate &candidate : qAsConst(current)) {
        byId.insert(candidate.id, &candidate);
    }
    QVector<Folder> folders = layout.folders;
    QSet<QString> placed;
    QVector<const Candidate *> guessed;
    for (const Candidate &before : layout.tree) {
        const Candidate *now = byId.value(before.id);
        if (!now || !now->check.listed) {
            continue; // removed or hidden
        }
        if (now->check.categories == before.check.categories) {
            folders[before.folder].applications.append(applicationOf(*now));
        } else if (!placed.contains(now->id)) {
            guessed << now;
        }
        placed.insert(now->id);
    }
    for (const Candidate &now : qAsConst(current)) {
        if (placed.contains(now.id) || !now.check.listed) {
            continue;
        }
        const auto left = layout.left.constFind(now.id);
        if (left == layout.left.constEnd() || left->modified != now.check.modified || left->size != now.check.size) {
            guessed << &now;
        }
    }
    placeByCategories(guessed, folders);
    return folders;
}

void sortByName(QVector<Application> &applications)
{
    std::sort(applications.begin(), applications.end(),
        [](const Application &a, const Application &b) { return StartMenuUtils::compareNames(a.name, b.name) < 0; });
}

// The main categories, by name with "Other" last, over the applications folders.
QVector<Folder> foldersOfCategoryTable(const QStringList &applicationDirs, MenuBuilder::CheckCache &cache)
{
    QVector<Candidate> candidates = applicationsIn(applicationDirs);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                         [](const Candidate &candidate) { return !fitsFileName(candidate.id, candidate.path); }),
        candidates.end());
    checkCandidates(candidates, cache);
    QMap<QString, QVector<Application>> byCategory;
    for (const Candidate &candidate : qAsConst(candidates)) {
        if (candidate.check.listed) {
            byCategory[QLatin1String(categoryOf(candidate.check.categories).id)].append(
                {candidate.id, candidate.path, candidate.check.name, candidate.check.categories});
        }
    }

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

// Links the applications into @p dir under their ids. A link of @p earlier,
// the same folder of the tree in use, that points where it must is linked
// again: a new symbolic link costs a new inode, by far the most of writing.
bool linkApplications(
    const QString &dir, const QString &earlier, const QVector<Application> &applications, QString *error)
{
    for (const Application &application : applications) {
        const QByteArray target = QFile::encodeName(application.path);
        const QByteArray link = QFile::encodeName(dir + QLatin1Char('/') + application.id);
        const QByteArray earlierLink = QFile::encodeName(earlier + QLatin1Char('/') + application.id);
        char pointsTo[PATH_MAX];
        const ssize_t length = earlier.isEmpty() ? -1 : ::readlink(earlierLink.constData(), pointsTo, sizeof pointsTo);
        const bool same = length == target.size() && std::memcmp(pointsTo, target.constData(), length) == 0;
        if ((!same || ::link(earlierLink.constData(), link.constData()) != 0)
            && ::symlink(target.constData(), link.constData()) != 0) {
            return fail(error, QStringLiteral("cannot link ") + application.path + QStringLiteral(" into ") + dir);
        }
    }
    return true;
}

bool writeFolder(const QString &dir, const QString &earlier, const Folder &folder, QString *error)
{
    if (!QDir().mkdir(dir)) {
        return fail(error, QStringLiteral("cannot create ") + dir);
    }
    QStringList sortOrder;
    for (const Application &application : folder.applications) {
        sortOrder << application.id;
    }
    return linkApplications(dir, earlier, folder.applications, error)
        && writeDirectoryFile(dir, folder, sortOrder, error);
}

// Writes @p folders into @p root: each with applications as a folder of its
// own, the top one (without id) into @p root itself. @p earlier is the tree
// in use, if any; @p threads write side by side at most.
bool writeFolders(
    const QString &root, const QString &earlier, const QVector<Folder> &folders, int threads, QString *error)
{
    QVector<const Folder *> own;
    const Folder *top = nullptr;
    for (const Folder &folder : folders) {
        if (folder.id.isEmpty()) {
            top = &folder;
        } else if (!folder.applications.isEmpty()) {
            own << &folder;
        }
    }
    // Side by side: the links are most of the writing.
    QVector<QString> errors(own.size());
    StartMenuUtils::inParallel(own.size(), threads, [&](int index) {
        const QString subfolder = QLatin1Char('/') + own[index]->id;
        writeFolder(root + subfolder, earlier.isEmpty() ? earlier : earlier + subfolder, *own[index], &errors[index]);
    });
    QStringList folderOrder;
    for (int index = 0; index < own.size(); ++index) {
        if (!errors[index].isEmpty()) {
            if (error) {
                *error = errors[index];
            }
            return false;
        }
        folderOrder << own[index]->id;
    }
    const Folder topOrDefault = top ? *top : topFolder();
    return linkApplications(root, earlier, topOrDefault.applications, error)
        && writeDirectoryFile(root, topOrDefault, folderOrder, error);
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

// Writes @p folders aside, beside the menu directory, with @p threads side
// by side at most; null when it could not.
std::unique_ptr<QTemporaryDir> writeTree(
    const QString &menuDir, const QVector<Folder> &folders, QString *error, int threads = QThread::idealThreadCount())
{
    const QFileInfo menuInfo(menuDir);
    const QString base = menuInfo.absolutePath();
    if (!QDir().mkpath(base)) {
        fail(error, QStringLiteral("cannot create ") + base);
        return nullptr;
    }
    auto tree
        = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + menuInfo.fileName() + QStringLiteral("-XXXXXX"));
    if (!tree->isValid()) {
        fail(error, QStringLiteral("cannot create a folder in ") + base + QStringLiteral(": ") + tree->errorString());
        return nullptr;
    }
    const QString inUse = menuInfo.isSymLink() ? menuInfo.symLinkTarget() : QString();
    if (!writeFolders(tree->path(), inUse, folders, threads, error)) {
        return nullptr;
    }
    return tree;
}

// Whether @p a and @p b make the same tree.
bool sameTree(const QVector<Folder> &a, const QVector<Folder> &b)
{
    const auto sameApplication
        = [](const Application &x, const Application &y) { return x.id == y.id && x.path == y.path; };
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&](const Folder &x, const Folder &y) {
        return x.id == y.id && x.directoryFile == y.directoryFile && x.name == y.name && x.comment == y.comment
            && x.icon == y.icon
            && std::equal(x.applications.cbegin(), x.applications.cend(), y.applications.cbegin(),
                y.applications.cend(), sameApplication);
    });
}

// The layout of a tree over the menu file lies in the tree, for the first
// build of the next session. Readers of the tree look at ".desktop" and
// ".directory" files only.
constexpr quint32 LayoutFormat = 1;

QString layoutFile(const QString &tree)
{
    return tree + QStringLiteral("/.layout");
}

void writeCheck(QDataStream &out, const MenuBuilder::Check &check)
{
    out << check.modified << check.size << check.listed << check.lasting << check.name << check.categories;
}

void readCheck(QDataStream &in, MenuBuilder::Check &check)
{
    quint32 categories = 0;
    in >> check.modified >> check.size >> check.listed >> check.lasting >> check.name >> categories;
    // One by one: a damaged count must not reserve room for it first.
    for (quint32 n = 0; n < categories && in.status() == QDataStream::Ok; ++n) {
        QString category;
        in >> category;
        check.categories << category;
    }
}

// Not synced: a layout lost in a crash only costs the next session's guess.
void storeLayout(const QString &tree, const MenuBuilder::Layout &layout)
{
    QFile file(layoutFile(tree));
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_15);
    out << LayoutFormat << quint32(layout.folders.size());
    for (const Folder &folder : layout.folders) {
        out << folder.id << folder.directoryFile << folder.name << folder.comment << folder.icon;
    }
    out << quint32(layout.tree.size());
    for (const Candidate &candidate : layout.tree) {
        out << qint32(candidate.folder) << candidate.id << candidate.path;
        writeCheck(out, candidate.check);
    }
    out << quint32(layout.left.size());
    for (auto left = layout.left.cbegin(); left != layout.left.cend(); ++left) {
        out << left.key();
        writeCheck(out, left.value());
    }
}

// The layout stored in the menu directory; null when there is none or it is
// damaged. Its tree is only ever a guess, checked against KService's walk.
std::shared_ptr<const MenuBuilder::Layout> storedLayout(const QString &menuDir)
{
    QFile file(layoutFile(menuDir));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    auto layout = std::make_shared<MenuBuilder::Layout>();
    quint32 format = 0;
    quint32 count = 0;
    in >> format >> count;
    for (quint32 n = 0; format == LayoutFormat && n < count && in.status() == QDataStream::Ok; ++n) {
        Folder folder;
        in >> folder.id >> folder.directoryFile >> folder.name >> folder.comment >> folder.icon;
        layout->folders << folder;
    }
    in >> count;
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        Candidate candidate;
        qint32 folder = -1;
        in >> folder >> candidate.id >> candidate.path;
        readCheck(in, candidate.check);
        candidate.folder = folder;
        if (folder < 0 || folder >= layout->folders.size()) {
            return nullptr;
        }
        layout->tree << candidate;
    }
    in >> count;
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        QString id;
        MenuBuilder::Check check;
        in >> id;
        readCheck(in, check);
        layout->left.insert(id, check);
    }
    if (format != LayoutFormat || in.status() != QDataStream::Ok || !in.atEnd() || layout->folders.isEmpty()) {
        return nullptr;
    }
    return layout;
}

// What the build of @p layout found in the desktop files of its tree, for
// a later build of the same builder that reads again only those that changed
// since: the names are in the language of the session that read them. Kept
// on disk between builds rather than in the menu's memory: with a few
// thousand applications it is about a megabyte, read again in milliseconds.
MenuBuilder::CheckCache checksOf(const MenuBuilder::Layout &layout)
{
    MenuBuilder::CheckCache checks;
    checks.reserve(layout.tree.size());
    for (const Candidate &candidate : layout.tree) {
        if (candidate.check.lasting) {
            checks.insert(candidate.path, candidate.check);
        }
    }
    return checks;
}

// Swaps @p tree in place of the menu directory, with @p layout if it was
// built over the menu file; @p source names the tree in the debug output.
bool swapIn(const QString &menuDir, QTemporaryDir &tree, const MenuBuilder::Layout *layout, const QString &source,
    QString *error)
{
    if (layout) {
        storeLayout(tree.path(), *layout);
    }
    if (!replaceWithSymlink(menuDir, QFileInfo(tree.path()).fileName())) {
        return fail(error, QStringLiteral("cannot replace ") + menuDir);
    }
    tree.setAutoRemove(false);
    qCDebug(LOG_GENERAL).noquote() << "Menu directory written from" << source;
    return true;
}

bool writeMenuDirectory(const QString &menuDir, const QVector<Folder> &folders, const MenuBuilder::Layout *layout,
    const QString &source, QString *error)
{
    const std::unique_ptr<QTemporaryDir> tree = writeTree(menuDir, folders, error);
    return tree && swapIn(menuDir, *tree, layout, source, error);
}

} // namespace

MenuBuilder::MenuBuilder(const QString &menuDir)
    : m_menuDir(QDir::cleanPath(menuDir))
{ }

QString MenuBuilder::menuDir() const
{
    return m_menuDir;
}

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

bool MenuBuilder::build(QString *error, bool sourcesChanged)
{
    const QString menu = menuFile();
    if (menu.isEmpty()) {
        return build(applicationDirs(), error);
    }
    // While kbuildsycoca5 rebuilds the database, the tree of the last build
    // is written again with the desktop files as they are now; it is swapped
    // in when the walk over the new database gives the same folders.
    // Read only where needed, and beside kbuildsycoca5 where it runs.
    std::optional<std::shared_ptr<const Layout>> previous;
    const auto stored = [this, &previous] {
        if (!previous) {
            previous = storedLayout(m_menuDir);
        }
        return *previous;
    };
    const auto earlierChecks = [this, &stored] { return m_wroteTree && stored() ? checksOf(*stored()) : CheckCache(); };
    QVector<Folder> guess;
    std::unique_ptr<QTemporaryDir> guessed;
    Layout layout;
    const QVector<Folder> folders
        = foldersOfMenuTree(sourcesChanged, earlierChecks, layout, [&](const QVector<Candidate> &applications) {
              if (const std::shared_ptr<const Layout> last = stored()) {
                  guess = foldersOfChanges(*last, applications);
                  guessed = writeTree(m_menuDir, guess, nullptr, threadsBesideDatabaseRebuild());
              }
          });
    if (guessed && sameTree(guess, folders)) {
        return finish(
            swapIn(m_menuDir, *guessed, &layout, menu + QStringLiteral(" (as written beside kbuildsycoca5)"), error));
    }
    if (guessed) {
        guessed->setAutoRemove(false); // removed with the earlier trees, beside the next build
    }
    return finish(writeMenuDirectory(m_menuDir, folders, &layout, menu, error));
}

bool MenuBuilder::build(const QStringList &applicationDirs, QString *error)
{
    CheckCache checks;
    return finish(writeMenuDirectory(m_menuDir, foldersOfCategoryTable(applicationDirs, checks), nullptr,
        QStringLiteral("the main categories"), error));
}

bool MenuBuilder::canPlaceChanges() const
{
    return QFileInfo::exists(layoutFile(m_menuDir));
}

bool MenuBuilder::placeChanges(QString *error)
{
    const std::shared_ptr<const Layout> layout = storedLayout(m_menuDir);
    if (!layout) {
        return fail(error, QStringLiteral("no readable layout of a build over the menu file in ") + m_menuDir);
    }
    CheckCache checks = m_wroteTree ? checksOf(*layout) : CheckCache();
    QVector<Candidate> current = applicationsIn(applicationDirs());
    checkCandidates(current, checks);
    return finish(writeMenuDirectory(m_menuDir, foldersOfChanges(*layout, current), layout.get(),
        QStringLiteral("the last menu tree and the changed desktop files"), error));
}

bool MenuBuilder::finish(bool written)
{
    m_wroteTree = m_wroteTree || written;
    if (!m_keepsEarlierTrees) {
        removeTrees(earlierTrees());
    }
#ifdef __GLIBC__
    // A build frees most of what it allocated, but glibc keeps freed memory
    // in each thread's arena, and builds and the pool's threads come and go.
    malloc_trim(0);
#endif
    return written;
}

void MenuBuilder::setKeepsEarlierTrees(bool keeps)
{
    m_keepsEarlierTrees = keeps;
}

QStringList MenuBuilder::earlierTrees() const
{
    const QFileInfo menuInfo(m_menuDir);
    const QDir baseDir(menuInfo.absolutePath());
    const QString current = QFileInfo(menuInfo.symLinkTarget()).fileName();
    QStringList trees;
    for (const QString &name :
        baseDir.entryList({menuInfo.fileName() + QStringLiteral("-??????")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name != current) {
            trees << baseDir.filePath(name);
        }
    }
    return trees;
}

void MenuBuilder::removeTrees(const QStringList &trees)
{
    // A reader still inside one ends with a partial list.
    for (const QString &tree : trees) {
        QDir(tree).removeRecursively();
    }
}
