// SPDX-License-Identifier: GPL-3.0-or-later
#include "favoritesmodel.h"

#include "actionlist.h"
#include "desktopentryloader.h"
#include "utils.h"

#include <QDir>

// Fills an EntryModel from the desktop files of the favorites folder and gives its rows a context
// menu of their own.
FavoritesModel::FavoritesModel(QObject *parent)
    : EntryModel(parent)
{ }

FavoritesModel::~FavoritesModel() = default;

QVariant FavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    // Replaces only the base's action list. The "remove" id is the one that EntryModel::trigger()
    // handles itself by deleting the file and the row.
    if (role == MenuRole) {
        return QVariantList{
            Utils::makeActionItem(
                tr("Remove from Favorites"), QStringLiteral("bookmark-remove-symbolic"), QStringLiteral("remove")),
            Utils::makeAddToItem("FavoritesModel", Utils::AddToFavorites::LeftOut),
            Utils::makeSeparatorItem(),
            Utils::makePropertiesItem("FavoritesModel"),
        };
    }
    return EntryModel::data(index, role);
}

QVariantHash FavoritesModel::collectFavorites(const QVariantHash &arguments)
{
    // Comes first, so that the defaults are there to be collected on the first run.
    Utils::createDefaultFavorites();
    // cleanPath() turns a path such as "/a//b/" into "/a/b".
    return Utils::collectDesktopEntries(arguments, QDir::cleanPath(Utils::favoritesDir()));
}

EntryModel::CollectorTask FavoritesModel::collectorTask() const
{
    // treeMode is copied here because the static collector may run on another thread, without
    // access to the model.
    return {{{QStringLiteral("treeMode"), treeMode()}}, &FavoritesModel::collectFavorites};
}

void FavoritesModel::applyCollected(const QVariantHash &result)
{
    applyEntriesAndWatchPaths(result);
}
