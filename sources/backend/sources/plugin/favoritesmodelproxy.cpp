// SPDX-License-Identifier: GPL-3.0-or-later
#include "favoritesmodelproxy.h"

#include "favoritesmodel.h"
#include "startmenuutils.h"

#include <QDateTime>
#include <QFileInfo>

// Puts a FavoritesModel behind the sorting proxy and orders its rows by the birth times of their
// files.
FavoritesModelProxy::FavoritesModelProxy(QObject *parent)
    : EntryModelProxy(parent)
{
    // The proxy is the parent and so owns the model. The source must be set before
    // connectSource(), which connects to it right away.
    setSourceModel(new FavoritesModel(this));
    connectSource();
}

FavoritesModelProxy::~FavoritesModelProxy() = default;

bool FavoritesModelProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    static const QStringList defaultOrder{
        QStringLiteral("firefox.desktop"),
        QStringLiteral("chromium.desktop"),
        QStringLiteral("kivo-fm.desktop"),
        QStringLiteral("org.kde.kate.desktop"),
        QStringLiteral("org.kde.kcalc.desktop"),
        QStringLiteral("kivo-help.desktop"),
        QStringLiteral("marel-systemsettings.desktop"),
    };
    // The indexes are the source model's, so PathRole is answered by FavoritesModel.
    const QFileInfo leftFile(left.data(EntryModel::PathRole).toString());
    const QFileInfo rightFile(right.data(EntryModel::PathRole).toString());
    const QDateTime leftBirth = leftFile.birthTime();
    const QDateTime rightBirth = rightFile.birthTime();
    // Two invalid times, from a file system that records none, count as equal and lead past this
    // step. Otherwise the later time wins: a file born at 10:05 goes before one born at 10:00.
    if (leftBirth != rightBirth) {
        return leftBirth > rightBirth;
    }
    const int leftPosition = defaultOrder.indexOf(leftFile.fileName());
    const int rightPosition = defaultOrder.indexOf(rightFile.fileName());
    if (leftPosition >= 0 && rightPosition >= 0) {
        return leftPosition < rightPosition;
    }
    return StartMenuUtils::compareNames(leftFile.fileName(), rightFile.fileName()) < 0;
}
