// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodelproxy.h"

#include "applicationsmodel.h"

// Creates its own ApplicationsModel as a child, sets it as source before connectSource() runs, and
// leaves the ordering to the inherited viewModeLessThan().
ApplicationsModelProxy::ApplicationsModelProxy(QObject *parent)
    : EntryModelProxy(parent)
{
    setSourceModel(new ApplicationsModel(this));
    connectSource();
}

ApplicationsModelProxy::~ApplicationsModelProxy() = default;

bool ApplicationsModelProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return viewModeLessThan(left, right);
}
