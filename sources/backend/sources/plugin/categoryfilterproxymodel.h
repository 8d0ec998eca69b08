// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>

/** With a category set, keeps only the enabled matches of that category, and no category rows. */
class CategoryFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CategoryFilterProxyModel(QObject *parent = nullptr);

    QString category() const;
    /** Stores and filters again even when unchanged, and always notifies. */
    void setCategory(const QString &category);

Q_SIGNALS:
    void categoryChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_category;
};
