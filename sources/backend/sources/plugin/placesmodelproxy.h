// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodelproxy.h"

/**
 * The "Computer" tab's model: a PlacesModel with the default places on top in
 * their fixed order, known by their file names, and any other place after
 * them by name.
 */
class PlacesModelProxy : public EntryModelProxy
{
    Q_OBJECT
public:
    explicit PlacesModelProxy(QObject *parent = nullptr);
    ~PlacesModelProxy() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
