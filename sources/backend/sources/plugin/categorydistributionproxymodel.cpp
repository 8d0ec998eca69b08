// SPDX-License-Identifier: GPL-3.0-or-later
#include "categorydistributionproxymodel.h"

#include <QtMath>

// Limits the rows under each category by a share worked out anew for every row that is filtered. A
// share depends on the row counts of the categories before it, so setSourceModel() has the whole
// filter run again whenever source rows come, go or move.
CategoryDistributionProxyModel::CategoryDistributionProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

int CategoryDistributionProxyModel::limit() const
{
    return m_limit;
}

void CategoryDistributionProxyModel::setLimit(int limit)
{
    if (m_limit == limit) {
        return;
    }
    m_limit = limit;
    invalidateFilter();
    Q_EMIT limitChanged();
}

void CategoryDistributionProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (sourceModel()) {
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QSortFilterProxyModel::setSourceModel(model);
    if (model) {
        // The base class filters just the rows that changed, but a row added to one category can
        // shrink the share of a later one. Connecting after the base call lets the base update its
        // mapping first.
        connect(model, &QAbstractItemModel::rowsInserted, this, &CategoryDistributionProxyModel::invalidateFilter);
        connect(model, &QAbstractItemModel::rowsMoved, this, &CategoryDistributionProxyModel::invalidateFilter);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CategoryDistributionProxyModel::invalidateFilter);
    }
}

bool CategoryDistributionProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_limit <= 0 || !sourceParent.isValid()) {
        return true;
    }
    const int categories = sourceModel()->rowCount();
    // With a single category the formula below would hold back the whole limit and leave a share
    // of 1.
    if (categories < 2) {
        return sourceRow < m_limit;
    }
    const int category = sourceParent.row();
    int before = 0;
    int share = 0;
    // Example with limit 10 and 3 categories: 4 rows are held back each time. The first may take
    // min(10 - 4, 5) = 5; if it fills them, the second gets min(10 - 5 - 4, 4) = 1. Had the first
    // only 2 rows, the second would get min(10 - 2 - 4, 4) = 4.
    for (int i = 0; i <= category; ++i) {
        const double even = std::ceil(double(m_limit) / categories);
        const double falling = std::ceil(double(m_limit) / (i + 2));
        const int available = int(double(m_limit - before) - even);
        share = qMax(1, qMin(available, int(falling)));
        before += qMin(sourceModel()->rowCount(sourceModel()->index(i, 0)), share);
    }
    return sourceRow < share;
}
