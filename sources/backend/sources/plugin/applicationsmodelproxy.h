// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodelproxy.h"

/** The "Applications" tab's model: an ApplicationsModel in the order of the view mode. */
class ApplicationsModelProxy : public EntryModelProxy
{
    Q_OBJECT
public:
    explicit ApplicationsModelProxy(QObject *parent = nullptr);
    ~ApplicationsModelProxy() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
