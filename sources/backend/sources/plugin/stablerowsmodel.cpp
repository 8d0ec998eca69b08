// SPDX-License-Identifier: GPL-3.0-or-later
#include "stablerowsmodel.h"

#include <algorithm>

// Turns each structural change of the source into the smallest set of row signals at this model's
// end. The source's "about to" signals lead to prepareSync(), which announces the change once; the
// finishing signals lead to sync(), which compares freshly read keys with the stored ones row by
// row. Values are not stored: data() reads them from the source, while the row count comes from
// the stored keys, so these must change only together with the matching signals.
StableRowsModel::StableRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

QAbstractItemModel *StableRowsModel::sourceModel() const
{
    return m_source;
}

void StableRowsModel::setSourceModel(QAbstractItemModel *model)
{
    if (m_source == model) {
        return;
    }
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    beginResetModel();
    m_source = model;
    m_roleNames = m_source ? m_source->roleNames() : QAbstractListModel::roleNames();
    m_keys = readKeys();
    if (m_source) {
        // Every change of the rows' set or order is taken in at its end, when the source is whole again.
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, &StableRowsModel::prepareSync);
        connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, &StableRowsModel::prepareSync);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this, &StableRowsModel::prepareSync);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &StableRowsModel::prepareSync);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeMoved, this, &StableRowsModel::prepareSync);
        connect(m_source, &QAbstractItemModel::modelReset, this, &StableRowsModel::sync);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &StableRowsModel::sync);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &StableRowsModel::sync);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &StableRowsModel::sync);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &StableRowsModel::sync);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &StableRowsModel::forwardDataChanged);
        // The source can no longer be read here, so the rows are dropped by a reset without going
        // through sync().
        connect(m_source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_keys.clear();
            endResetModel();
        });
    }
    endResetModel();
    Q_EMIT sourceModelChanged();
}

QStringList StableRowsModel::keyRoles() const
{
    return m_keyRoleNames;
}

void StableRowsModel::setKeyRoles(const QStringList &names)
{
    if (m_keyRoleNames == names) {
        return;
    }
    m_keyRoleNames = names;
    // The rows shown stay the same; only what the next sync() compares is replaced.
    m_keys = readKeys();
    Q_EMIT keyRolesChanged();
}

int StableRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_keys.size();
}

QVariant StableRowsModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    return m_source->index(index.row(), 0).data(role);
}

QHash<int, QByteArray> StableRowsModel::roleNames() const
{
    return m_roleNames;
}

StableRowsModel::Key StableRowsModel::keyOf(int row) const
{
    const QModelIndex index = m_source->index(row, 0);
    Key key;
    key.reserve(m_keyRoles.size());
    for (const int role : m_keyRoles) {
        key.append(index.data(role));
    }
    return key;
}

QVector<StableRowsModel::Key> StableRowsModel::readKeys()
{
    QVector<Key> keys;
    if (!m_source) {
        return keys;
    }
    m_keyRoles.clear();
    const QHash<int, QByteArray> names = m_source->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Names unknown to the source are skipped. If none is found, the list of key roles stays
        // empty and sync() treats every row as changed.
        if (m_keyRoleNames.contains(QString::fromUtf8(it.value()))) {
            m_keyRoles.append(it.key());
        }
    }
    const int count = m_source->rowCount();
    keys.reserve(count);
    for (int row = 0; row < count; ++row) {
        keys.append(keyOf(row));
    }
    return keys;
}

void StableRowsModel::prepareSync()
{
    // The flag lets only the first of several "about to" signals through, until sync() clears it.
    if (!m_syncing) {
        m_syncing = true;
        Q_EMIT rowsAboutToBeReplaced();
    }
}

void StableRowsModel::sync()
{
    // Does nothing if the change was already announced; otherwise it makes sure that
    // rowsReplaced() has its counterpart.
    prepareSync();
    m_syncing = false;
    // Views read the roles only at a reset: a proxy that has got its source since has to be shown anew.
    if (m_source->roleNames() != m_roleNames) {
        beginResetModel();
        m_roleNames = m_source->roleNames();
        m_keys = readKeys();
        endResetModel();
        Q_EMIT rowsReplaced();
        return;
    }
    const QVector<Key> keys = readKeys();
    const int count = keys.size();
    const int kept = std::min(count, int(m_keys.size()));
    // Surplus rows go first: with 5 rows shown and 3 in the source, rows 3 to 4 are removed and 3
    // are left to compare.
    if (count < m_keys.size()) {
        beginRemoveRows(QModelIndex(), count, m_keys.size() - 1);
        m_keys.resize(count);
        endRemoveRows();
    }
    for (int first = 0; first < kept; ++first) {
        if (!m_keyRoles.isEmpty() && keys.at(first) == m_keys.at(first)) {
            continue;
        }
        int last = first;
        // Neighbouring changed rows are joined into one signal: keys A B C D against A X Y D give
        // a single dataChanged() for rows 1 to 2.
        while (last + 1 < kept && (m_keyRoles.isEmpty() || keys.at(last + 1) != m_keys.at(last + 1))) {
            ++last;
        }
        std::copy(keys.cbegin() + first, keys.cbegin() + last + 1, m_keys.begin() + first);
        Q_EMIT dataChanged(index(first), index(last));
        first = last;
    }
    // Growth comes last: with 3 rows shown and 5 in the source, rows 3 to 4 are inserted. The keys
    // are replaced between the begin and end calls because their number is the row count.
    if (count > m_keys.size()) {
        beginInsertRows(QModelIndex(), m_keys.size(), count - 1);
        m_keys = keys;
        endInsertRows();
    }
    Q_EMIT rowsReplaced();
}

void StableRowsModel::forwardDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles)
{
    if (topLeft.parent().isValid()) {
        return;
    }
    // Cut to the rows shown here, since the source may have more of them than this model has
    // announced to its views.
    const int last = std::min(bottomRight.row(), int(m_keys.size()) - 1);
    if (topLeft.row() > last) {
        return;
    }
    for (int row = topLeft.row(); row <= last; ++row) {
        // Without fresh keys the next sync() would compare against values that are no longer shown
        // and could miss a change.
        m_keys[row] = keyOf(row);
    }
    Q_EMIT dataChanged(index(topLeft.row()), index(last), roles);
}
