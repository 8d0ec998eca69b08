// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodelproxy.h"

#include "applicationsmodel.h"
#include "startmenuutils.h"

namespace {

bool before(const QString &left, const QString &right)
{
    return StartMenuUtils::compareNames(left, right) < 0;
}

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
    const int byCategory = StartMenuUtils::compareNames(category(left), category(right));
    return byCategory != 0 ? byCategory < 0 : before(display(left), display(right));
}

bool byPriorityThenDisplay(const QModelIndex &left, const QModelIndex &right)
{
    const uint leftPriority = priority(left);
    const uint rightPriority = priority(right);
    return leftPriority != rightPriority ? leftPriority < rightPriority : before(display(left), display(right));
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
        // By name, also for a sortBy of no meaning here.
        return before(display(left), display(right));
    }
    if (model->autopopulate()) {
        return model->sortCatsAlphabetically() ? byCategoryThenDisplay(left, right)
                                               : byPriorityThenDisplay(left, right);
    }
    return model->sortAppsAlphabetically() ? before(display(left), display(right)) : byPriorityThenDisplay(left, right);
}
