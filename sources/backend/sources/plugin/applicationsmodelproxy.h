// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodelproxy.h"

/**
 * The "Applications" tab's model: an ApplicationsModel in the order of the
 * view mode. Flat lists sort by sortBy ("category": category, then name;
 * "display": name). Trees sort categories by priority, or by category name
 * with sortCatsAlphabetically; a category's applications (autopopulate off)
 * by priority, or by name with sortAppsAlphabetically; equal keys by name.
 */
class ApplicationsModelProxy : public EntryModelProxy
{
    Q_OBJECT
public:
    explicit ApplicationsModelProxy(QObject *parent = nullptr);
    ~ApplicationsModelProxy() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
