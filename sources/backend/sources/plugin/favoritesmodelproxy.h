// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodelproxy.h"

/**
 * The "Favorites" tab's model: a FavoritesModel, the newest favorite (by the
 * file's birth time) first. Files born at the same time, or on a file system
 * without birth times, keep the order of the default favorites, and go by
 * file name otherwise.
 */
class FavoritesModelProxy : public EntryModelProxy
{
    Q_OBJECT
public:
    explicit FavoritesModelProxy(QObject *parent = nullptr);
    ~FavoritesModelProxy() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
