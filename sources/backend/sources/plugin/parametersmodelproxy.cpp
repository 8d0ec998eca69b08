// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametersmodelproxy.h"

#include "parametersmodel.h"

// Creates the source model as a child of the proxy and connects it once it is set; sorting is left
// to the base class's viewModeLessThan().
ParametersModelProxy::ParametersModelProxy(QObject *parent)
    : EntryModelProxy(parent)
{
    setSourceModel(new ParametersModel(this));
    connectSource();
}

ParametersModelProxy::~ParametersModelProxy() = default;

bool ParametersModelProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return viewModeLessThan(left, right);
}
