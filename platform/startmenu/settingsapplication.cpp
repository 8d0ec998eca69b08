// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsapplication.h"

#include "kivodesktopentry.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent>

#include <functional>
#include <limits>
#include <optional>

namespace {

QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

// Whether the file names a YaST group at all; cheaper than parsing it.
bool mentionsYastGroup(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("X-SuSE-YaST-Group");
}

// The application of a desktop file, when the settings tree lists it.
std::optional<SettingsApplication> readApplication(
    const QString &path, const QHash<QString, SettingsMapRecord> &settings)
{
    const auto record = settings.constFind(QFileInfo(path).completeBaseName());
    // Without a record only a YaST group lists a file: most files are left out before they are parsed.
    if (record == settings.cend() && !mentionsYastGroup(path)) {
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
    if (application.category.isEmpty()) {
        application.category = fallback;
    }
    if (application.category.isEmpty()) {
        return std::nullopt;
    }
    application.priority = weight != 0 ? weight : std::numeric_limits<int>::max();
    application.comment = fromUtf8(file.localCommentOrFallback());
    application.keywords = fromUtf8(file.getUnknownValue("Keywords")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return application;
}

} // namespace

QList<SettingsApplication> SettingsApplication::load(const QHash<QString, SettingsMapRecord> &settings)
{
    QStringList paths;
    QSet<QString> seen;
    const QStringList dirs = applicationDirs();
    for (const QString &dir : dirs) {
        const QString desktopOwn = dir + QStringLiteral("/kivodesktop");
        QDirIterator it(dir, QDir::Files | QDir::Readable, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QString id = path.mid(dir.size() + 1);
            if (info.path() == desktopOwn || info.suffix() != QLatin1String("desktop") || seen.contains(id)) {
                continue;
            }
            seen << id;
            paths << path;
        }
    }
    // Most desktop files are read only to be left out; reading them side by side keeps the first search short.
    const std::function<std::optional<SettingsApplication>(const QString &)> read
        = [&settings](const QString &path) { return readApplication(path, settings); };
    const QVector<std::optional<SettingsApplication>> found
        = QtConcurrent::blockingMapped<QVector<std::optional<SettingsApplication>>>(paths, read);
    QList<SettingsApplication> applications;
    for (const std::optional<SettingsApplication> &application : found) {
        if (application) {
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
        const QString dir = QDir::cleanPath(dataDir + QStringLiteral("/applications"));
        if (QFileInfo(dir).isDir() && !dirs.contains(dir)) {
            dirs << dir;
        }
    }
    return dirs;
}
