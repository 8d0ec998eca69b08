// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodelproxy.h"

#include "applicationsmodel.h"

namespace {

QString display(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

QString category(const QModelIndex &index)
{
    return index.data(EntryModel::CategoryNameRole).toString();
}

uint priority(const QModelIndex &index)
{
    return index.data(EntryModel::PriorityRole).toUInt();
}

bool byCategoryThenDisplay(const QModelIndex &left, const QModelIndex &right)
{
    const QString leftCategory = category(left);
    const QString rightCategory = category(right);
    return leftCategory != rightCategory ? leftCategory < rightCategory : display(left) < display(right);
}

bool byPriorityThenDisplay(const QModelIndex &left, const QModelIndex &right)
{
    const uint leftPriority = priority(left);
    const uint rightPriority = priority(right);
    return leftPriority != rightPriority ? leftPriority < rightPriority : display(left) < display(right);
}

} // namespace

ApplicationsModelProxy::ApplicationsModelProxy(QObject *parent)
    : EntryModelProxy(parent)
{
    setSourceModel(new ApplicationsModel(this));
    connectSource();
}

ApplicationsModelProxy::~ApplicationsModelProxy() = default;

bool ApplicationsModelProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const EntryModel *model = entryModel();
    if (!model->treeMode()) {
        if (model->sortBy() == QLatin1String("category")) {
            return byCategoryThenDisplay(left, right);
        }
        if (model->sortBy() == QLatin1String("display")) {
            return display(left) < display(right);
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }
    if (model->autopopulate()) {
        return model->sortCatsAlphabetically() ? byCategoryThenDisplay(left, right)
                                               : byPriorityThenDisplay(left, right);
    }
    return model->sortAppsAlphabetically() ? display(left) < display(right) : byPriorityThenDisplay(left, right);
}
