// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodel.h"

#include "kivodesktopentry.h"
#include "menu.h"
#include "startmenuutils.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <functional>

namespace {

const QString TreeModeKey = QStringLiteral("treeMode");
const QString EntriesKey = QStringLiteral("entries");

QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

// Calls @p visit for each desktop file under @p root matching @p pattern that may be shown here.
void forEachShownFile(const QString &root, const QString &pattern,
    const std::function<void(const QFileInfo &, const KivoDesktopEntry &)> &visit)
{
    QDirIterator it(root, {pattern}, QDir::Files | QDir::Readable | QDir::Hidden,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const KivoDesktopEntry file(path.toStdString());
        if (file.isLoaded() && file.isValid() && file.isSuitable(nullptr) && file.isDisplayable(nullptr)
            && file.isForKivo(nullptr)) {
            visit(it.fileInfo(), file);
        }
    }
}

Entry entryFor(const QFileInfo &info, const KivoDesktopEntry &file)
{
    Entry entry;
    entry.setPath(info.filePath());
    entry.setName(fromUtf8(file.localNameOrFallback()));
    entry.setIcon(fromUtf8(file.localIconOrFallback()));
    entry.setCategoryId(info.absolutePath());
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

    // Both keyed by the folder's absolute path.
    QMap<QString, Entry> categories;
    QMap<QString, QList<Entry>> applications;

    forEachShownFile(menuDir, QStringLiteral("*.directory"), [&](const QFileInfo &info, const KivoDesktopEntry &file) {
        Entry category = entryFor(info, file);
        category.setId(info.dir().dirName());
        category.setTooltip(fromUtf8(file.localCommentOrFallback()));
        category.setCategoryName(category.name());
        category.setSortOrder(StartMenuUtils::stdStringVectorToQStringList(file.sortOrder()));
        categories.insert(category.categoryId(), category);
    });
    forEachShownFile(menuDir, QStringLiteral("*.desktop"), [&](const QFileInfo &info, const KivoDesktopEntry &file) {
        Entry application = entryFor(info, file);
        application.setId(info.fileName());
        // A folder without a usable ".directory" file still forms a category, a nameless one.
        application.setCategoryName(categories[application.categoryId()].name());
        applications[application.categoryId()] << application;
    });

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
    if (entries.isNull()) {
        return;
    }
    setEntries(entries.value<QList<Entry>>());
    addWatchPaths(StartMenuUtils::menuPathsToWatch());
}

void ApplicationsModel::onMenuUpdateStarted()
{
    watcher().blockSignals(true);
    const QStringList watched = watcher().files() + watcher().directories();
    if (!watched.isEmpty()) {
        watcher().removePaths(watched);
    }
}

void ApplicationsModel::onMenuUpdateFinished()
{
    addWatchPaths(StartMenuUtils::menuPathsToWatch());
    watcher().blockSignals(false);
    refresh();
}
