// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>

/**
 * Cuts the matches of each category to its share of a total row limit. Earlier
 * categories (in the source's order) get the larger shares; every category
 * keeps at least one match. Category rows always pass; a limit of 0 or less
 * keeps everything.
 */
class CategoryDistributionProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CategoryDistributionProxyModel(QObject *parent = nullptr);

    int limit() const;
    void setLimit(int limit);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

Q_SIGNALS:
    void limitChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_limit = 0;
};
