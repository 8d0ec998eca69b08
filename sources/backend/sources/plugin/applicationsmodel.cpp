// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodel.h"

#include "desktopentryloader.h"
#include "kivodesktopentry.h"
#include "menu.h"
#include "startmenuutils.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QThreadPool>

#include <optional>

namespace {

// Turns the menu directory into rows in two steps. collectorTask() pairs the current tree mode
// with the static collectApplications(), which works from its arguments and the disk alone and
// touches no model; applyCollected() then puts the result into the model and renews the watched
// paths. The collector parses the desktop files in parallel, groups them by folder and sorts them.
// The two Menu handlers bracket a rewrite of the directory: watching stops at its start, and
// resumes with a reload at its end.
const QString TreeModeKey = QStringLiteral("treeMode");
const QString EntriesKey = QStringLiteral("entries");

QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

// What the menu needs of one desktop file; null when the file is not to be shown.
std::optional<Entry> readShownFile(const QString &path)
{
    // Called from several pool threads at once by collectApplications(), so it must keep to local
    // state.
    const KivoDesktopEntry file(path.toStdString());
    if (!Utils::isShownDesktopEntry(file)) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    Entry entry;
    entry.setPath(path);
    entry.setName(fromUtf8(file.localNameOrFallback()));
    entry.setIcon(fromUtf8(file.localIconOrFallback()));
    // A folder's ".directory" file and the applications beside it get the same id here, which is
    // what joins them later: Games/.directory and Games/chess.desktop both yield the absolute path
    // of Games.
    entry.setCategoryId(info.absolutePath());
    if (path.endsWith(QLatin1String(".directory"))) {
        entry.setId(info.dir().dirName());
        entry.setTooltip(fromUtf8(file.localCommentOrFallback()));
        entry.setCategoryName(entry.name());
        entry.setSortOrder(StartMenuUtils::stdStringVectorToQStringList(file.sortOrder()));
    } else {
        entry.setId(info.fileName());
    }
    return entry;
}

} // namespace

ApplicationsModel::ApplicationsModel(QObject *parent)
    : EntryModel(parent)
{
    addWatchPaths(StartMenuUtils::menuPathsToWatch());
    connect(Menu::instance(), &Menu::updateStarted, this, &ApplicationsModel::onMenuUpdateStarted);
    connect(Menu::instance(), &Menu::updateFinished, this, &ApplicationsModel::onMenuUpdateFinished);
}

ApplicationsModel::~ApplicationsModel() = default;

QVariantHash ApplicationsModel::collectApplications(const QVariantHash &arguments)
{
    const bool treeMode = arguments.value(TreeModeKey).toBool();
    const QString menuDir = StartMenuUtils::menuDir();

    Entry root;
    root.setId(QFileInfo(menuDir).fileName());
    root.setSortOrder(StartMenuUtils::stdStringVectorToQStringList(
        KivoDesktopEntry(QString(menuDir + QStringLiteral("/.directory")).toStdString()).sortOrder()));

    // One walk for the folder files and the applications: readable files, hidden ones too, following links.
    // Suffixes compared as name filters would, ignoring case, without the regular expressions those compile.
    QStringList paths;
    QDirIterator it(menuDir, QDir::Files | QDir::Readable | QDir::Hidden,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".directory"), Qt::CaseInsensitive)
            || path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
            paths << path;
        }
    }
    // Parsing dominates; the files are independent of each other.
    QVector<std::optional<Entry>> files(paths.size());
    // As many side by side as the global pool would run.
    StartMenuUtils::inParallel(paths.size(), QThreadPool::globalInstance()->maxThreadCount(),
        [&](int index) { files[index] = readShownFile(paths.at(index)); });

    // Both keyed by the folder's absolute path.
    QMap<QString, Entry> categories;
    QMap<QString, QList<Entry>> applications;
    const auto isFolderFile = [](const Entry &entry) { return entry.path().endsWith(QLatin1String(".directory")); };
    for (const std::optional<Entry> &file : files) {
        if (file && isFolderFile(*file)) {
            categories.insert(file->categoryId(), *file);
        }
    }
    for (const std::optional<Entry> &file : files) {
        if (file && !isFolderFile(*file)) {
            Entry application = *file;
            // A folder without a usable ".directory" file still forms a category, a nameless one.
            auto category = categories.find(application.categoryId());
            if (category == categories.end()) {
                category = categories.insert(application.categoryId(), Entry());
            }
            // One copy of the folder's path for all its applications, which the model keeps.
            application.setCategoryId(category.key());
            application.setCategoryName(category->name());
            applications[category.key()] << application;
        }
    }

    QList<Entry> top;
    if (treeMode) {
        for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
            const QList<Entry> children = applications.value(it.key());
            if (children.isEmpty()) {
                continue;
            }
            Entry category = it.value();
            category.setChildren(children);
            category.sortChildren();
            top << category;
        }
    } else {
        for (const QList<Entry> &list : qAsConst(applications)) {
            top << list;
        }
    }
    root.setChildren(top);
    root.sortChildren();
    return {{EntriesKey, QVariant::fromValue(root.children())}};
}

EntryModel::CollectorTask ApplicationsModel::collectorTask() const
{
    return {{{TreeModeKey, treeMode()}}, &ApplicationsModel::collectApplications};
}

void ApplicationsModel::applyCollected(const QVariantHash &result)
{
    const QVariant entries = result.value(EntriesKey);
    // A result without the key leaves the current rows as they are. An empty list is not null and
    // does clear them.
    if (entries.isNull()) {
        return;
    }
    setEntries(entries.value<QList<Entry>>());
    addWatchPaths(StartMenuUtils::menuPathsToWatch());
}

void ApplicationsModel::onMenuUpdateStarted()
{
    // Signals are blocked before the paths go, so that no change reaches the model in between.
    // They stay blocked until onMenuUpdateFinished(), which must therefore follow. The check for
    // an empty list avoids the warning that removePaths() gives for one.
    watcher().blockSignals(true);
    const QStringList watched = watcher().files() + watcher().directories();
    if (!watched.isEmpty()) {
        watcher().removePaths(watched);
    }
}

void ApplicationsModel::onMenuUpdateFinished()
{
    // The paths are added while signals are still blocked; the refresh comes last and picks up
    // whatever changed during the silence.
    addWatchPaths(StartMenuUtils::menuPathsToWatch());
    watcher().blockSignals(false);
    refresh();
}
