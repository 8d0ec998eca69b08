// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodel.h"

/**
 * The user's favorites: the desktop files of the favorites folder, with its
 * subfolders, listed flat. The first reload creates the default favorites
 * when the folder does not exist yet; from then on the folder is watched.
 * "remove" deletes the favorite's file, and nothing else.
 */
class FavoritesModel : public EntryModel
{
    Q_OBJECT
public:
    explicit FavoritesModel(QObject *parent = nullptr);
    ~FavoritesModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /** Builds the rows; safe on any thread (see Utils::collectDesktopEntries). */
    static QVariantHash collectFavorites(const QVariantHash &arguments);

protected:
    CollectorTask collectorTask() const override;
    void applyCollected(const QVariantHash &result) override;
};
