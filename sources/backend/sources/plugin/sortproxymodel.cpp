// SPDX-License-Identifier: GPL-3.0-or-later
#include "sortproxymodel.h"

#include "resultsmodel.h"

// Compares rows by three keys in turn, each deciding only when the one before it ties.
SortProxyModel::SortProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

void SortProxyModel::setQueryString(const QString &queryString)
{
    // Extra blanks make no difference: "a  b " and "a b" give the same words, and the order is
    // kept.
    const QStringList words = queryString.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words != m_words) {
        m_words = words;
        invalidate();
    }
}

bool SortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int leftType = left.data(ResultsModel::TypeRole).toInt();
    const int rightType = right.data(ResultsModel::TypeRole).toInt();
    if (leftType != rightType) {
        return leftType < rightType;
    }
    const double leftRelevance = left.data(ResultsModel::RelevanceRole).toDouble();
    const double rightRelevance = right.data(ResultsModel::RelevanceRole).toDouble();
    // Relevances that differ only by rounding count as equal, leaving the decision to the base
    // class.
    if (!qFuzzyCompare(leftRelevance, rightRelevance)) {
        return leftRelevance < rightRelevance;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
