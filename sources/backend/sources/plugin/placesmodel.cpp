// SPDX-License-Identifier: GPL-3.0-or-later
#include "placesmodel.h"

#include "actionlist.h"
#include "desktopentryloader.h"
#include "utils.h"

#include <QDir>

namespace {

// Lists the desktop files of a single folder, which collectPlaces() first fills with the default
// places and then reads. The constructor and the collector both take the cleaned path from here,
// so the watched folder and the folder read are named alike.
QString placesPath()
{
    return QDir::cleanPath(Utils::placesDir());
}

} // namespace

PlacesModel::PlacesModel(QObject *parent)
    : EntryModel(parent)
{
    // A folder that does not exist yet is watched from the reload that creates it.
    addWatchPaths({placesPath()});
}

PlacesModel::~PlacesModel() = default;

QVariant PlacesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    if (role == MenuRole) {
        return Utils::makeEntryActionList("PlacesModel");
    }
    return EntryModel::data(index, role);
}

QVariantHash PlacesModel::collectPlaces(const QVariantHash &arguments)
{
    // Has to precede the reading, so that newly written defaults are already in this result.
    Utils::createDefaultPlaces();
    return Utils::collectDesktopEntries(arguments, placesPath());
}

EntryModel::CollectorTask PlacesModel::collectorTask() const
{
    return {{{QStringLiteral("treeMode"), treeMode()}}, &PlacesModel::collectPlaces};
}

void PlacesModel::applyCollected(const QVariantHash &result)
{
    applyEntriesAndWatchPaths(result);
}
