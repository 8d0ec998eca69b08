// SPDX-License-Identifier: GPL-3.0-or-later
#include "placesmodelproxy.h"

#include "placesmodel.h"
#include "startmenuutils.h"

#include <QFileInfo>

// Ranks each place by the position of its file name in a fixed list and falls back to comparing
// displayed names when neither side is listed. The source model is a child of the proxy and is
// connected once it is set.
PlacesModelProxy::PlacesModelProxy(QObject *parent)
    : EntryModelProxy(parent)
{
    setSourceModel(new PlacesModel(this));
    connectSource();
}

PlacesModelProxy::~PlacesModelProxy() = default;

bool PlacesModelProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The file names under which the default places are written.
    static const QStringList fixedOrder{
        QStringLiteral("Home.desktop"),
        QStringLiteral("Desktop.desktop"),
        QStringLiteral("Documents.desktop"),
        QStringLiteral("Images.desktop"),
        QStringLiteral("Music.desktop"),
        QStringLiteral("Video.desktop"),
        QStringLiteral("Downloads.desktop"),
        QStringLiteral("Trash.desktop"),
        QStringLiteral("Storage devices.desktop"),
        QStringLiteral("Network.desktop"),
    };
    // The position is -1 for a file that is not listed, and 4 for "Music.desktop". The displayed
    // name plays no part, so translating it leaves the order alone.
    const int leftPosition = fixedOrder.indexOf(QFileInfo(left.data(EntryModel::PathRole).toString()).fileName());
    const int rightPosition = fixedOrder.indexOf(QFileInfo(right.data(EntryModel::PathRole).toString()).fileName());
    if (leftPosition >= 0 && rightPosition >= 0) {
        return leftPosition < rightPosition;
    }
    // Exactly one side is listed here and goes first: positions 0 and -1 give true, -1 and 0 give
    // false.
    if (leftPosition >= 0 || rightPosition >= 0) {
        return leftPosition >= 0;
    }
    return StartMenuUtils::compareNames(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString())
        < 0;
}
