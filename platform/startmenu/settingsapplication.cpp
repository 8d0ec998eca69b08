// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsapplication.h"

#include "kivodesktopentry.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <limits>

namespace {

QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

QList<SettingsApplication> SettingsApplication::load(const QHash<QString, SettingsMapRecord> &settings)
{
    QList<SettingsApplication> applications;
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
            const KivoDesktopEntry file(path.toStdString());
            if (!file.isLoaded() || !file.isValid() || !file.isSuitable(nullptr) || !file.isDisplayable(nullptr)
                || !file.isForKivo(nullptr)) {
                continue;
            }
            const QString exec = fromUtf8(file.exec());
            if (exec.contains(QLatin1String("kcmshell")) || exec.startsWith(QLatin1String("systemsettings"))) {
                continue;
            }
            SettingsApplication application;
            application.path = path;
            application.name = fromUtf8(file.localNameOrFallback());
            application.icon = fromUtf8(file.localIconOrFallback());
            QString fallback;
            int weight = 0;
            const auto record = settings.constFind(info.completeBaseName());
            if (record != settings.cend()) {
                if (!record->show) {
                    continue;
                }
                application.category = record->category;
                fallback = record->fallbackCategory;
                weight = record->weight;
            } else if (!file.getUnknownValue("X-SuSE-YaST-Group").empty()) {
                fallback = QStringLiteral("Other");
                application.icon = QStringLiteral("applications-other-symbolic");
            } else {
                continue;
            }
            if (application.category.isEmpty()) {
                application.category = fallback;
            }
            if (application.category.isEmpty()) {
                continue;
            }
            application.priority = weight != 0 ? weight : std::numeric_limits<int>::max();
            application.comment = fromUtf8(file.localCommentOrFallback());
            application.keywords
                = fromUtf8(file.getUnknownValue("Keywords")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            applications << application;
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
