// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationindex.h"

#include "kivodesktopentry.h"
#include "kivologging.h"
#include "startmenuutils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtConcurrent>

#include <optional>

namespace {

std::optional<ApplicationIndex::Application> readApplication(const QString &path)
{
    const KivoDesktopEntry file(path.toStdString());
    // The checks of the menu's own lists: what the menu does not show is not found either.
    if (!file.isLoaded() || !file.isValid() || !file.isSuitable(nullptr) || !file.isDisplayable(nullptr)
        || !file.isForKivo(nullptr)) {
        return std::nullopt;
    }
    const auto text = [&file](const char *key, bool translated) {
        return QString::fromStdString(translated ? file.getUnknownValue(key) : file.untranslatedValue(key));
    };
    ApplicationIndex::Application application;
    application.name = text("Name", true);
    application.icon = text("Icon", true);
    application.desktopFile = StartMenuUtils::installedDesktopFile(path);
    for (const bool translated : {true, false}) {
        application.fields.add(TextMatcher::Name, text("Name", translated));
        application.fields.add(TextMatcher::Description, text("GenericName", translated));
        application.fields.add(TextMatcher::Description, text("Keywords", translated));
        application.fields.add(TextMatcher::Comment, text("Comment", translated));
    }
    return application;
}

// The nearest folder that exists: a menu directory still to be made shows up in it.
QString existingAncestor(QString path)
{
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
              Applications applications = read(StartMenuUtils::menuDir());
              qCDebug(LOG_GENERAL) << "Applications indexed:" << applications.size();
              return applications;
          },
          &ApplicationIndex::foldersToWatch)
{ }

ApplicationIndex::~ApplicationIndex() = default;

ApplicationIndex::Applications ApplicationIndex::read(const QString &menuDir)
{
    QStringList paths;
    QDirIterator it(menuDir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable | QDir::Hidden,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        paths << it.next();
    }
    const QVector<std::optional<Application>> read
        = QtConcurrent::blockingMapped<QVector<std::optional<Application>>>(paths, &readApplication);
    Applications applications;
    applications.reserve(read.size());
    for (const std::optional<Application> &application : read) {
        if (application) {
            applications.append(*application);
        }
    }
    return applications;
}

QStringList ApplicationIndex::foldersToWatch()
{
    // The tree is swapped in by renaming a link in its parent folder; the folders inside change when edited.
    QStringList paths = StartMenuUtils::menuPathsToWatch();
    paths << existingAncestor(QFileInfo(StartMenuUtils::menuDir()).absolutePath());
    return paths;
}
