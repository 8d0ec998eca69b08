// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationindex.h"

#include "kivodesktopentry.h"
#include "kivologging.h"
#include "startmenuutils.h"

#include "kivofiles.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

// Identifies the regular file behind a path: a file replaced, rewritten or touched gets another stamp.
struct FileStamp
{
    qint64 device = 0;
    qint64 inode = 0;
    // No regular file has this size, so a default stamp equals none that stampOf() returns.
    qint64 size = -1;
    qint64 modified = 0; ///< nanoseconds
    // Catches a rewrite after which the modification time was set back, as copying tools do when
    // they preserve times.
    qint64 changed = 0; ///< nanoseconds

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified
            && changed == other.changed;
    }
};

std::optional<FileStamp> stampOf(const char *path)
{
    struct stat status;
    // Follows links, so a linked desktop file has the stamp of its target and a change there is
    // noticed.
    if (::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Present-day times
    // are around 1.7e18, well within 64 bits.
    constexpr qint64 Nano = 1000000000;
    return FileStamp{qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
        status.st_mtim.tv_sec * Nano + status.st_mtim.tv_nsec, status.st_ctim.tv_sec * Nano + status.st_ctim.tv_nsec};
}

// What one desktop file of the menu directory gave.
struct Reading
{
    FileStamp stamp;
    // Its TryExec or the like asks the system, not the file: read again at every reading.
    bool asksSystem = false;
    // Empty for a file that the menu does not show.
    std::optional<ApplicationIndex::Application> application;
};
using Readings = QHash<QString, Reading>;

// Keys whose check depends on more than the file (KDesktopFile::tryExec()).
const char *const SystemKeys[] = {"TryExec", "X-KDE-AuthorizeAction", "X-KDE-SubstituteUID"};

Reading readApplication(const QString &path, const FileStamp &stamp)
{
    Reading reading{stamp, false, std::nullopt};
    const KivoDesktopEntry file(path.toStdString());
    // Noted before the checks below, so that a file they refuse keeps the flag as well: a program
    // missing today may be installed tomorrow without any change to the desktop file.
    for (const char *key : SystemKeys) {
        reading.asksSystem = reading.asksSystem || !file.untranslatedValue(key).empty();
    }
    // The checks of the menu's own lists: what the menu does not show is not found either.
    if (!file.isLoaded() || !file.isValid() || !file.isSuitable(nullptr) || !file.isDisplayable(nullptr)
        || !file.isForKivo(nullptr)) {
        // A refused file still gives a reading with its stamp, so the cache remembers the refusal
        // and an unchanged file need not be parsed again to be left out.
        return reading;
    }
    const auto text = [&file](const char *key, bool translated) {
        return QString::fromStdString(translated ? file.getUnknownValue(key) : file.untranslatedValue(key));
    };
    ApplicationIndex::Application application;
    application.name = text("Name", true);
    application.icon = text("Icon", true);
    application.desktopFile = StartMenuUtils::installedDesktopFile(path);
    application.command = ApplicationIndex::commandLine(text("Exec", false));
    // Both the translated and the original texts are searched, so an application is found by its
    // name in the user's language and by the untranslated one.
    for (const bool translated : {true, false}) {
        application.fields.add(TextMatcher::Name, text("Name", translated));
        application.fields.add(TextMatcher::Description, text("GenericName", translated));
        application.fields.add(TextMatcher::Description, text("Keywords", translated));
        application.fields.add(TextMatcher::Comment, text("Comment", translated));
    }
    reading.application = std::move(application);
    return reading;
}

// The cache's format; a change of it makes earlier caches unreadable.
const QByteArray CacheMagic = QByteArrayLiteral("kivo applications index 1");
constexpr qint64 CacheLimit = 256 * 1024 * 1024;

// The program that parses and prepares the texts, and the language it reads them in: a cache of another one
// may hold other results for the same files.
QString cacheContext()
{
    Dl_info info;
    // Finds the library or program that contains this very function. An empty result makes read()
    // work without a cache.
    if (dladdr(reinterpret_cast<void *>(&cacheContext), &info) == 0 || !info.dli_fname) {
        return QString();
    }
    const std::optional<FileStamp> program = stampOf(info.dli_fname);
    if (!program) {
        return QString();
    }
    // Size and time of the binary stand for its parsing code: after a rebuild the context differs
    // and the old cache is not used. The order of the languages counts too, as it decides which
    // translation is taken.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(QFile::decodeName(info.dli_fname))
        .arg(program->size)
        .arg(program->modified)
        .arg(QLocale().name(), QLocale().uiLanguages().join(QLatin1Char(':')));
}

// Must write the same fields in the same order as the operator below reads them; a change to
// either needs a new CacheMagic.
QDataStream &operator<<(QDataStream &stream, const FileStamp &stamp)
{
    return stream << stamp.device << stamp.inode << stamp.size << stamp.modified << stamp.changed;
}

QDataStream &operator>>(QDataStream &stream, FileStamp &stamp)
{
    return stream >> stamp.device >> stamp.inode >> stamp.size >> stamp.modified >> stamp.changed;
}

// Gives the whole cache or nothing. An empty result is no error to read(), which then parses all
// files.
Readings loadCache(const QString &cacheFile, const QString &context)
{
    QByteArray contents;
    QString error;
    if (!QFileInfo::exists(cacheFile)) {
        return {};
    }
    if (!kivoReadSmallFile(cacheFile, &contents, &error, CacheLimit)) {
        qCDebug(LOG_GENERAL) << "Cannot read the applications cache" << cacheFile << error;
        return {};
    }
    // A sum at the end catches a damaged file that would still read as a cache.
    quint32 sum = 0;
    // Without this check, a file shorter than the sum would make the copy below start before the
    // buffer.
    if (contents.size() < int(sizeof(sum))) {
        qCDebug(LOG_GENERAL) << "The applications cache does not hold together, ignored:" << cacheFile;
        return {};
    }
    std::memcpy(&sum, contents.constData() + contents.size() - sizeof(sum), sizeof(sum));
    contents.chop(sizeof(sum));
    // The sum was taken before it was appended, hence the chop first. Qt does not promise equal
    // qHash() values across its versions; a differing one merely costs a full reading.
    if (sum != qHash(contents)) {
        qCDebug(LOG_GENERAL) << "The applications cache does not hold together, ignored:" << cacheFile;
        return {};
    }
    QDataStream stream(contents);
    // Fixed here and in saveCache(), so that a newer Qt still reads and writes the same encoding.
    stream.setVersion(QDataStream::Qt_5_15);
    QByteArray magic;
    QString writtenFor;
    quint32 count = 0;
    stream >> magic >> writtenFor >> count;
    // Passed over without a message, as a changed language or a new build leads here in normal
    // use.
    if (magic != CacheMagic || writtenFor != context) {
        return {};
    }
    Readings readings;
    // The count comes from the file, so the stream's status ends the loop as soon as the data run
    // out.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString path;
        Reading reading;
        bool shown = false;
        stream >> path >> reading.stamp >> reading.asksSystem >> shown;
        if (shown) {
            ApplicationIndex::Application application;
            stream >> application.name >> application.icon >> application.desktopFile >> application.command
                >> application.fields;
            reading.application = std::move(application);
        }
        readings.insert(path, reading);
    }
    // Data left over mean that the count or a record's layout was wrong, even if each single read
    // succeeded.
    if (stream.status() != QDataStream::Ok || !stream.atEnd()) {
        qCDebug(LOG_GENERAL) << "The applications cache does not hold together, ignored:" << cacheFile;
        return {};
    }
    return readings;
}

// The two lists run in parallel: the reading at an index belongs to the path at the same index.
void saveCache(
    const QString &cacheFile, const QString &context, const QStringList &paths, const QVector<Reading> &readings)
{
    QByteArray contents;
    QDataStream stream(&contents, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << CacheMagic << context << quint32(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        const Reading &reading = readings.at(i);
        // What asks the system is read again anyway.
        const bool shown = reading.application && !reading.asksSystem;
        stream << paths.at(i) << reading.stamp << reading.asksSystem << shown;
        if (shown) {
            const std::optional<ApplicationIndex::Application> &application = reading.application;
            stream << application->name << application->icon << application->desktopFile << application->command
                   << application->fields;
        }
    }
    const quint32 sum = qHash(contents);
    contents.append(reinterpret_cast<const char *>(&sum), sizeof(sum));
    QString error;
    if (!QDir().mkpath(QFileInfo(cacheFile).absolutePath()) || !kivoWriteFileAtomically(cacheFile, contents, &error)) {
        qCDebug(LOG_GENERAL) << "Cannot write the applications cache" << cacheFile << error;
    }
}

// The nearest folder that exists: a menu directory still to be made shows up in it.
QString existingAncestor(QString path)
{
    // If only /a exists, /a/b/c gives /a. The root ends the search, as it is its own parent.
    while (!QFileInfo(path).isDir() && path != QDir::rootPath()) {
        path = QFileInfo(path).absolutePath();
    }
    return path;
}

} // namespace

ApplicationIndex::ApplicationIndex(QObject *parent)
    : QObject(parent)
    , m_index(
          [] {
              // Calls static functions only and captures nothing, so a reading does not depend on
              // the state of the object under construction.
              Applications applications = read(StartMenuUtils::menuDir(), cacheFile());
              qCDebug(LOG_GENERAL) << "Applications indexed:" << applications.size();
              return applications;
          },
          &ApplicationIndex::foldersToWatch)
{ }

ApplicationIndex::~ApplicationIndex() = default;

ApplicationIndex::Applications ApplicationIndex::read(const QString &menuDir, const QString &cacheFile)
{
    // The context doubles as a switch: when it is empty, the cache is neither read nor written.
    const QString context = cacheFile.isEmpty() ? QString() : cacheContext();
    const Readings cached = context.isEmpty() ? Readings() : loadCache(cacheFile, context);
    const QStringList paths = StartMenuUtils::desktopFilesUnder(menuDir, true);
    // Counted from several threads at once. The cached readings are shared without a lock, which
    // holds only as long as they are not modified.
    std::atomic<int> changed{0};
    const std::function<Reading(const QString &)> readOrReuse = [&](const QString &path) {
        // Taken before the file is parsed: if it changes in between, the older stamp is stored and
        // the next reading sees a difference.
        const std::optional<FileStamp> file = stampOf(QFile::encodeName(path).constData());
        if (!file) {
            // Gives no application and does not count as a change, or a path that keeps failing
            // would have the cache rewritten at each reading.
            return Reading();
        }
        const FileStamp &stamp = *file;
        const auto earlier = cached.constFind(path);
        const bool unchanged = earlier != cached.cend() && earlier->stamp == stamp;
        if (unchanged && !earlier->asksSystem) {
            return *earlier;
        }
        // A file read again only because it asks the system is not counted, since the cache holds
        // nothing of its result.
        if (!unchanged) {
            ++changed;
        }
        return readApplication(path, stamp);
    };
    // Keeps the order of the paths, which saveCache() relies on. The calling thread takes part in
    // the work, so this also moves on when no other thread of the pool is free.
    const QVector<Reading> readings = QtConcurrent::blockingMapped<QVector<Reading>>(paths, readOrReuse);
    // Both tests are needed. A removed file changes only the number, say 10 cached and 9 found;
    // one removed and one added leave the number equal, but the new one counts as changed.
    if (!context.isEmpty() && (changed > 0 || cached.size() != paths.size())) {
        saveCache(cacheFile, context, paths, readings);
    }
    Applications applications;
    applications.reserve(readings.size());
    for (const Reading &reading : readings) {
        if (reading.application) {
            applications.append(*reading.application);
        }
    }
    return applications;
}

QString ApplicationIndex::cacheFile()
{
    // Not in the folder of the menu directory, which is watched.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/kivo-start-menu/search/applications");
}

QString ApplicationIndex::commandLine(const QString &exec)
{
    QString command;
    command.reserve(exec.size());
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // Steps over the character after the sign, so "%%U" gives "%U" and not "%" with a
            // field code dropped. A sign at the very end has no partner and is kept by the
            // condition above.
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%')) {
                command += code;
            } else if (!code.isLetter()) {
                // Field codes are letters, so "%5" is no code and stays as written.
                command += c;
                command += code;
            }
            continue;
        }
        command += c;
    }
    // Takes away the blank left by a code at the end: "viewer %U" gives "viewer". Blanks around a
    // code in the middle stay.
    return command.trimmed();
}

QStringList ApplicationIndex::foldersToWatch()
{
    // The tree is swapped in by renaming a link in its parent folder; the folders inside change when edited.
    QStringList paths = StartMenuUtils::menuPathsToWatch();
    // Before the menu is first built, its parent folder may be missing too; the nearest existing
    // folder is watched in its place.
    paths << existingAncestor(QFileInfo(StartMenuUtils::menuDir()).absolutePath());
    return paths;
}
