// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils.h"

#include "activitieslibrary.h"
#include "kivoautostart.h"
#include "kivodirs.h"
#include "kivofiles.h"
#include "kivolibrary.h"
#include "kivologging.h"
#include "kivouidesktopentry.h"
#include "programlauncher.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdio>
#include <pwd.h>

namespace {

// Upper bound of the blocking wait in defaultWebBrowser(): the calling thread stands still for up
// to 30 s if xdg-settings hangs.
constexpr int BrowserQueryTimeoutMs = 30000;

using Utils::reportFailure;

// A failed write is reported and not returned, so callers carry on; createDefaultPlaces(), for
// one, goes on to the next place.
void save(KivoUIDesktopEntry &entry)
{
    if (!entry.save()) {
        reportFailure(QCoreApplication::translate("Utils", "Failed to write %1").arg(entry.filePath()));
    }
}

// A missing ".kivo" (a first start outside a Kivo session) is created too.
bool createDirectory(const QString &path)
{
    // mkpath() makes missing parents too and also succeeds for a directory that exists, so callers
    // need no check of their own.
    if (QDir().mkpath(path)) {
        return true;
    }
    reportFailure(QCoreApplication::translate("Utils", "Failed to create %1").arg(path));
    return false;
}

// The parts are simply joined, so the directory must end in a slash. The title "TCP/IP" gives
// "TCP_IP.desktop" in it.
QString desktopFilePath(const QString &directory, const QString &name)
{
    return directory + Utils::fileNameFromTitle(name) + QStringLiteral(".desktop");
}

// Gives the bare name of a desktop file, not a path; the caller puts the applications folder
// before it.
QString defaultWebBrowser()
{
    QProcess process;
    process.start(QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    // waitForFinished() is also false when the program could not start, so a missing xdg-settings
    // does not cost the whole time-out. The exit code means something only after a normal exit,
    // hence the order of the tests.
    if (!process.waitForFinished(BrowserQueryTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qCDebug(LOG_GENERAL) << "No default web browser from xdg-settings:" << process.errorString();
        // After a time-out the child still runs; it is ended and waited for before the QProcess is
        // destroyed. For a child that has ended or never started both calls do nothing.
        process.kill();
        process.waitForFinished();
        return QStringLiteral("firefox.desktop");
    }
    // The output ends in a line break, which would otherwise become part of the file name built
    // from it.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Writes an entry that opens the path with xdg-open at the session's start. The path may also be
// the URL of a "Link" entry, and the entry's file is named after its last component: "notes.txt"
// gives "notes.txt.desktop".
void createAutostartEntryForFile(const QString &path)
{
    // createAutostartShortcut() passes on a link's URL unchecked, so the empty case ends here,
    // before a directory is made.
    if (path.isEmpty()) {
        qCDebug(LOG_GENERAL) << "Cant generate autostart shortcut with an empty path";
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    const QString directory = Utils::kivoDir(KivoDirAutostart) + QLatin1Char('/');
    if (!createDirectory(directory)) {
        return;
    }
    KivoUIDesktopEntry entry;
    entry.setFilePath(desktopFilePath(directory, fileName));
    // Always quoted, with the escapes of execArgument(): "/tmp/100%.txt" is written as
    // "/tmp/100%%.txt", so that the percent sign does not start a field code.
    entry.setExec(QStringLiteral("xdg-open ") + Utils::execArgument(path, Utils::ExecQuoting::Always));
    // Kept out of menus; Hidden would tell the session the entry is deleted, and it would never run.
    entry.setEntry(QStringLiteral("NoDisplay"), QStringLiteral("true"));
    entry.setIcon(QStringLiteral("applications-other"));
    entry.setName(QStringLiteral("Run for file \"%1\"").arg(fileName));
    entry.setEntry(QStringLiteral("Name[ru_RU]"), QStringLiteral("Запуск файла \"%1\"").arg(fileName));
    entry.setComment(QStringLiteral("Generated file for autostart \"%1\"").arg(path));
    entry.setEntry(
        QStringLiteral("Comment[ru_RU]"), QStringLiteral("Сгенерированный файл для автозапуска \"%1\"").arg(path));
    entry.setType(QStringLiteral("Application"));
    save(entry);
}

} // namespace

namespace Utils {

// The closing slash is part of the result, because callers append a file name directly.
QString favoritesDir()
{
    return QDir::homePath() + QStringLiteral("/.kivo/favorites/");
}

QString placesDir()
{
    return QDir::homePath() + QStringLiteral("/.kivo/places/");
}

// No slash is added here; createAutostartEntryForFile() appends its own.
QString kivoDir(int id)
{
    return QString::fromStdString(GetKivoDir(id));
}

// The directory must end in a slash and exist already, as only the entry is written here. A target
// that itself ends in a slash has an empty file name, which makes the entry "_.desktop".
void createLinkShortcut(const QString &target, const QString &directory)
{
    const QString fileName = QFileInfo(target).fileName();
    KivoUIDesktopEntry entry;
    entry.setFilePath(desktopFilePath(directory, fileName));
    entry.setType(QStringLiteral("Link"));
    entry.setURL(target);
    entry.setName(fileName);
    save(entry);
}

// The file is named by fileBase and not by the shown name, so a translated name leaves the file
// name the same in every language. The places directory must exist.
void createPlaceShortcut(const QString &fileBase, const QString &name, const QString &url, const QString &icon)
{
    KivoUIDesktopEntry entry;
    entry.setFilePath(desktopFilePath(placesDir(), fileBase));
    entry.setType(QStringLiteral("Link"));
    entry.setURL(url);
    entry.setName(name);
    entry.setIcon(icon);
    save(entry);
}

// The command goes into Exec as it is: arguments in it must have been through execArgument()
// already.
void createHelpShortcut(const QString &name, const QString &command, const QString &directory)
{
    KivoUIDesktopEntry entry;
    entry.setFilePath(desktopFilePath(directory, name));
    entry.setType(QStringLiteral("Application"));
    entry.setExec(command);
    entry.setName(name);
    entry.setIcon(QStringLiteral("help-browser"));
    entry.setCategories({QStringLiteral("Utility")});
    save(entry);
}

void createKcmShortcut(const QString &name, const QString &module, const QString &directory, const QString &icon)
{
    KivoUIDesktopEntry entry;
    entry.setFilePath(desktopFilePath(directory, name));
    entry.setType(QStringLiteral("Application"));
    // Quoted only where needed: a module such as "kcm_fonts" stays bare, one with a space gets
    // quotes.
    entry.setExec(QStringLiteral("marel-systemsettings ") + execArgument(module));
    entry.setName(name);
    entry.setIcon(icon);
    entry.setCategories({QStringLiteral("Settings")});
    save(entry);
}

// An application's desktop file is enabled itself; everything else gets a generated entry that
// opens it.
void createAutostartShortcut(const QString &path)
{
    const QFileInfo info(path);
    // The suffix is compared with case, and a path that is no existing file also takes this
    // branch.
    if (!info.isFile() || info.suffix() != QLatin1String("desktop")) {
        createAutostartEntryForFile(path);
        return;
    }
    const KivoUIDesktopEntry desktopFile(path);
    // A link names something to open and no program to run, so the generated entry opens its URL
    // instead.
    if (desktopFile.getType() == QLatin1String("Link")) {
        createAutostartEntryForFile(desktopFile.getURL());
    } else if (!kivoEnableAutostart(path.toUtf8().constData(), true, nullptr, KivoDeleteIfDisabled(true))) {
        reportFailure(QCoreApplication::translate("Utils", "Failed to enable autostart of %1").arg(path));
    }
}

// Fills the places directory only when it does not exist. Places that the user deletes therefore
// stay away as long as the directory itself remains.
void createDefaultPlaces()
{
    struct Place
    {
        const char *fileBase;
        // QT_TRANSLATE_NOOP3 expands to a braced pair of text and comment, which needs an
        // aggregate of its own to initialise.
        struct
        {
            const char *source;
            const char *comment;
        } name;
        int dirId; // 0: the URL is given
        // Null where dirId gives the location. The loop below tests this field and not dirId, so a
        // URL set here wins.
        const char *url;
        const char *icon;
    };
    // The macros only mark the texts for extraction. The lookup happens in the loop, with the same
    // context "Places" and the same comment; if either differs, the translation is not found.
    static const Place places[] = {
        {"Home", QT_TRANSLATE_NOOP3("Places", "Home", "Домашняя"), KivoDirHome, nullptr, "user-home-symbolic"},
        {"Desktop", QT_TRANSLATE_NOOP3("Places", "Desktop", "Рабочий стол"), KivoDirDesktop, nullptr,
            "user-desktop-symbolic"},
        {"Documents", QT_TRANSLATE_NOOP3("Places", "Documents", "Документы"), KivoDirDocuments, nullptr,
            "folder-documents-symbolic"},
        {"Images", QT_TRANSLATE_NOOP3("Places", "Images", "Изображения"), KivoDirPictures, nullptr,
            "folder-photo-symbolic"},
        {"Music", QT_TRANSLATE_NOOP3("Places", "Music", "Музыка"), KivoDirMusic, nullptr, "folder-sound-symbolic"},
        {"Video", QT_TRANSLATE_NOOP3("Places", "Video", "Видео"), KivoDirVideos, nullptr, "folder-video-symbolic"},
        {"Downloads", QT_TRANSLATE_NOOP3("Places", "Downloads", "Загрузки"), KivoDirDownloads, nullptr,
            "folder-download-symbolic"},
        {"Trash", QT_TRANSLATE_NOOP3("Places", "Trash", "Корзина"), KivoDirTrash, nullptr, "user-trash-symbolic"},
        {"Storage devices", QT_TRANSLATE_NOOP3("Places", "Storage devices", "Накопители"), 0, "kivo-fm:StorageDevices",
            "drives-symbolic"},
        {"Network", QT_TRANSLATE_NOOP3("Places", "Network", "Сеть"), 0, "kivo-fm:Network", "network-symbolic"},
    };

    const QString directory = placesDir();
    // The existence test comes first, since createDirectory() would make it true. The directory is
    // made before the loop because createPlaceShortcut() does not create it.
    if (QDir(directory).exists() || !createDirectory(directory)) {
        return;
    }
    for (const Place &place : places) {
        createPlaceShortcut(QString::fromUtf8(place.fileBase),
            QCoreApplication::translate("Places", place.name.source, place.name.comment),
            place.url ? QString::fromUtf8(place.url) : kivoDir(place.dirId), QString::fromUtf8(place.icon));
    }
}

void openPath(const QString &path)
{
    const QString installed = StartMenuUtils::installedDesktopFile(path);
    // The result of the start is not looked at: the access is notified either way.
    startDetached(QStringLiteral("kivo-open"), {QStringLiteral("-e"), installed});
    notifyAccessed(installed);
}

void notifyAccessed(const QString &resource)
{
    // Looked up once, at the first call, and kept for the process. A null result is kept too, and
    // then each later call does nothing.
    static const auto notify = reinterpret_cast<decltype(&kivoNotifyResourceAccessed)>(
        KivoLibrary::symbol("libKivoActivities.so", "kivoNotifyResourceAccessed"));
    if (notify) {
        // The activity manager drops what lies in hidden folders, as the menu directory does.
        notify(QUrl(StartMenuUtils::installedDesktopFile(resource), QUrl::TolerantMode));
    }
}

void runKcm(const QString &module, const QString &name, const QString &icon)
{
    startDetached(QStringLiteral("marel-systemsettings"), {module});
    notifyKcmAccessed(module, name, icon);
}

// The module travels as a pseudo path of three parts after "kcm/": module "kcm_fonts", name
// "Fonts" and icon "font" give "kcm/kcm_fonts/Fonts/font".
void notifyKcmAccessed(const QString &module, const QString &name, const QString &icon)
{
    notifyAccessed(QStringLiteral("kcm/") + module + QLatin1Char('/') + name + QLatin1Char('/') + icon);
}

// Like the default places, these are made only while their directory is missing, so removed
// favorites do not return.
void createDefaultFavorites()
{
    const QString directory = favoritesDir();
    if (QDir(directory).exists()) {
        return;
    }
    const QString applications = QStringLiteral("/usr/share/applications/");
    // Building the list runs xdg-settings and waits for it, which is why the existence test above
    // comes first.
    const QStringList defaults{
        applications + QStringLiteral("marel-systemsettings.desktop"),
        applications + QStringLiteral("kivo-help.desktop"),
        applications + QStringLiteral("org.kde.kcalc.desktop"),
        applications + QStringLiteral("org.kde.kate.desktop"),
        applications + QStringLiteral("kivo-fm.desktop"),
        applications + defaultWebBrowser(),
    };
    // If this fails the directory is still missing, so the next call tries again.
    if (!createDirectory(directory)) {
        return;
    }
    for (const QString &source : defaults) {
        // Defaults of applications that are not installed are left out.
        if (!kivoCopyFileAtomically(source, directory + QFileInfo(source).fileName())) {
            qCDebug(LOG_GENERAL) << "No default favorite" << source;
        }
    }
}

void addToFavorites(const QString &path)
{
    // Must come before the copy: copyFile() creates the favorites directory, and once that exists
    // the defaults are never added.
    createDefaultFavorites();
    const QString target = favoritesDir() + QFileInfo(path).fileName();
    if (!copyFile(path, target, CopyMode::Replace)) {
        reportFailure(QCoreApplication::translate("Utils", "Failed to copy %1 to %2").arg(path, target));
    }
}

// Null unless the process runs under sudo for a known user with a readable home;
// desktopConfigDir() relies on the null string to fall back.
QString sudoUserHome()
{
    if (!qEnvironmentVariableIsSet("SUDO_USER")) {
        return QString();
    }
    // The record belongs to the C library and a later call may overwrite it, so its directory is
    // copied at once and nothing is freed.
    const passwd *entry = getpwnam(qEnvironmentVariable("SUDO_USER").toUtf8().constData());
    if (!entry) {
        return QString();
    }
    const QFileInfo home(QString::fromLocal8Bit(entry->pw_dir));
    return home.isReadable() ? home.canonicalFilePath() : QString();
}

QString desktopConfigDir()
{
    const QString home = sudoUserHome();
    return home.isNull() ? kivoDir(KivoDirConfig) : home + QStringLiteral("/.kivo");
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return ProgramLauncher::start(program, arguments);
}

// Without Replace an existing target stays as it is and the result is false. A failed copy is only
// returned, for the caller to report, while a failed directory is reported here as well.
bool copyFile(const QString &source, const QString &target, CopyMode mode)
{
    // The taskbar's folder, for one, exists only once something was added to it.
    if (!createDirectory(QFileInfo(target).absolutePath())) {
        return false;
    }
    // QFile::copy goes through a temporary file too, but never replaces.
    return mode == CopyMode::Replace ? kivoCopyFileAtomically(source, target) : QFile::copy(source, target);
}

void reportFailure(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Examples: "a/b" gives "a_b", ".." gives "__" and an empty title "_". Different titles can share
// a result, as "a/b" and "a_b" do.
QString fileNameFromTitle(const QString &name)
{
    // Without "/" the name is a single path component; ".." alone could still
    // name the parent, so dots of such a name are replaced as well. A line
    // break or another control character has no place in a file name, and an
    // empty title would give a hidden ".desktop".
    if (name.isEmpty()) {
        return QStringLiteral("_");
    }
    QString result = name;
    for (QChar &c : result) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) {
            c = QLatin1Char('_');
        }
    }
    // Only the whole names "." and ".." are special; a name such as "..a" or ".profile" keeps its
    // dots.
    if (result == QLatin1String(".") || result == QLatin1String("..")) {
        result.fill(QLatin1Char('_'));
    }
    return result;
}

QString execArgument(const QString &argument, ExecQuoting quoting)
{
    // Reserved characters of the Desktop Entry Specification: an argument
    // holding one is quoted, and inside the quotes ", `, $ and \ are escaped.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs its quotes, or it would vanish from the command line.
    bool quote = quoting == ExecQuoting::Always || argument.isEmpty();
    QString result;
    result.reserve(argument.size() + 2);
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            quote = true;
        }
        // These four are also in the reserved set, so a backslash is added only to text that ends
        // up quoted: a$b becomes "a\$b". The percent sign is not in the set: 50% becomes 50%%
        // without quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            result += QLatin1Char('\\');
        } else if (c == QLatin1Char('%')) {
            // Field codes start with "%"; a literal one is doubled.
            result += QLatin1Char('%');
        }
        result += c;
    }
    return quote ? QLatin1Char('"') + result + QLatin1Char('"') : result;
}

} // namespace Utils
