// SPDX-License-Identifier: GPL-3.0-or-later
#include "categoryfilterproxymodel.h"

#include "resultsmodel.h"

// Filters search results by comparing each row's category role with the one that is set. Without a
// category the filter passes every valid row, category rows and disabled matches included.
CategoryFilterProxyModel::CategoryFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

QString CategoryFilterProxyModel::category() const
{
    return m_category;
}

void CategoryFilterProxyModel::setCategory(const QString &category)
{
    m_category = category;
    invalidateFilter();
    Q_EMIT categoryChanged();
}

bool CategoryFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) {
        return false;
    }
    if (m_category.isEmpty()) {
        return true;
    }
    // Both kinds are dropped before the names are compared, so a category row cannot slip through
    // by carrying the wanted name itself.
    if (index.data(ResultsModel::IsCategoryRole).toBool() || !index.data(ResultsModel::EnabledRole).toBool()) {
        return false;
    }
    // The comparison is exact and case-sensitive, so the category must be given just as the source
    // reports it.
    return index.data(ResultsModel::SearchCategoryRole).toString() == m_category;
}
