// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

/**
 * Orders the result categories and, inside each, the matches: by type, then
 * by relevance, then by text. Sorted descending, the applications come first.
 */
class SortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit SortProxyModel(QObject *parent = nullptr);

    /** Re-sorts when the words of @p queryString differ from the last ones. */
    void setQueryString(const QString &queryString);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QStringList m_words;
};
