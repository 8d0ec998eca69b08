// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsapplication.h"

#include "kivodesktopentry.h"
#include "kivofiles.h"
#include "startmenuutils.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent>

#include <functional>
#include <limits>
#include <optional>

namespace {

// Finds the ordinary applications that belong in the settings tree. load() collects candidate
// desktop files folder by folder, has readApplication() judge them in parallel, and then goes
// through the results in order to settle which file of an id counts. The settings map decides
// category and weight, and a file without a record needs a YaST group to be listed.
QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

// The application of the desktop file at @p path with @p contents, when the settings tree lists it.
std::optional<SettingsApplication> readApplication(
    const QString &path, const QByteArray &contents, const QHash<QString, SettingsMapRecord> &settings)
{
    // The key drops the folder and the last suffix: "kde/org.foo.bar.desktop" is looked up as
    // "org.foo.bar".
    const auto record = settings.constFind(QFileInfo(path).completeBaseName());
    // Without a record only a YaST group lists a file: most files are left out before they are parsed.
    if (record == settings.cend() && !contents.contains("X-SuSE-YaST-Group")) {
        return std::nullopt;
    }
    const KivoDesktopEntry file(path.toStdString());
    if (!file.isLoaded() || !file.isValid() || !file.isSuitable(nullptr) || !file.isDisplayable(nullptr)
        || !file.isForKivo(nullptr)) {
        return std::nullopt;
    }
    const QString exec = fromUtf8(file.exec());
    if (exec.contains(QLatin1String("kcmshell")) || exec.startsWith(QLatin1String("systemsettings"))) {
        return std::nullopt;
    }
    SettingsApplication application;
    application.path = path;
    application.name = fromUtf8(file.localNameOrFallback());
    application.icon = fromUtf8(file.localIconOrFallback());
    QString fallback;
    int weight = 0;
    // A record has the last word: with show false the file is left out even if it names a YaST
    // group. Without a record the key's value is asked for, since the text search above also
    // matches the word in a comment or with an empty value.
    if (record != settings.cend()) {
        if (!record->show) {
            return std::nullopt;
        }
        application.category = record->category;
        fallback = record->fallbackCategory;
        weight = record->weight;
    } else if (!file.getUnknownValue("X-SuSE-YaST-Group").empty()) {
        fallback = QStringLiteral("Other");
        application.icon = QStringLiteral("applications-other-symbolic");
    } else {
        return std::nullopt;
    }
    // The category wins over the fallback; a record that has neither lists nothing.
    if (application.category.isEmpty()) {
        application.category = fallback;
    }
    if (application.category.isEmpty()) {
        return std::nullopt;
    }
    // Lower numbers come first, so a weight of 0, which stands for none, becomes the largest int
    // and sorts behind 5 or 100.
    application.priority = weight != 0 ? weight : std::numeric_limits<int>::max();
    application.comment = fromUtf8(file.localCommentOrFallback());
    application.keywords = fromUtf8(file.getUnknownValue("Keywords")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return application;
}

} // namespace

QList<SettingsApplication> SettingsApplication::load(const QHash<QString, SettingsMapRecord> &settings)
{
    struct Candidate
    {
        QString path;
        QString id; ///< relative to its applications folder: the first readable file of an id counts
    };
    QVector<Candidate> candidates;
    const QStringList dirs = applicationDirs();
    for (const QString &dir : dirs) {
        const QString desktopOwn = dir + QStringLiteral("/kivodesktop");
        const QStringList paths = StartMenuUtils::desktopFilesUnder(dir, false);
        for (const QString &path : paths) {
            const QFileInfo info(path);
            // The comparison is with the file's own folder, so files in subfolders of
            // "kivodesktop" still pass.
            if (info.path() != desktopOwn && info.suffix() == QLatin1String("desktop")) {
                // The + 1 skips the slash: under "/usr/share/applications", the file
                // "/usr/share/applications/kde/foo.desktop" gets the id "kde/foo.desktop".
                candidates.append({path, path.mid(dir.size() + 1)});
            }
        }
    }
    // Most desktop files are read only to be left out; reading them side by side keeps the first search short.
    using Read = QPair<bool, std::optional<SettingsApplication>>;
    // Runs on several threads at once. Capturing the map by reference works because
    // blockingMapped() returns after the last call has ended, and the calls only look things up in
    // it.
    const std::function<Read(const Candidate &)> read = [&settings](const Candidate &candidate) {
        QByteArray contents;
        const bool readable = kivoReadSmallFile(candidate.path, &contents);
        // The flag keeps an unreadable file apart from one that was read but is not listed; the
        // loop below treats them differently.
        return Read(readable, readable ? readApplication(candidate.path, contents, settings) : std::nullopt);
    };
    // Results come in the order of the candidates, which lets the loop below pair them by index.
    const QVector<Read> found = QtConcurrent::blockingMapped<QVector<Read>>(candidates, read);
    QList<SettingsApplication> applications;
    QSet<QString> seen;
    for (int i = 0; i < candidates.size(); ++i) {
        // A readable file claims its id even when it is not listed, so a user's copy that hides an
        // application also masks the system's. An unreadable one leaves the id to the next folder.
        if (!found.at(i).first || seen.contains(candidates.at(i).id)) {
            continue;
        }
        seen << candidates.at(i).id;
        if (const std::optional<SettingsApplication> &application = found.at(i).second) {
            applications << *application;
        }
    }
    return applications;
}

QStringList SettingsApplication::applicationDirs()
{
    QStringList dirs;
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dataDir : dataDirs) {
        // Cleaning the path makes spellings such as "/usr/share/" and "/usr/share" equal, so the
        // duplicate check catches them.
        const QString dir = QDir::cleanPath(dataDir + QStringLiteral("/applications"));
        if (QFileInfo(dir).isDir() && !dirs.contains(dir)) {
            dirs << dir;
        }
    }
    return dirs;
}
