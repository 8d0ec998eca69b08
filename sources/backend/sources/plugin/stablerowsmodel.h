// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVector>

/**
 * A list model that shows the rows of another list model and keeps its own
 * rows through the source's resets and moves: a new set of rows becomes
 * dataChanged() for the rows that differ and rows inserted or removed at the
 * end. A view over it keeps its delegates and fills them anew, where a reset
 * would destroy and create every one of them.
 *
 * Whether a row differs is told by the values of the roles named in keyRoles
 * (names of the source's roleNames()); with none, every row counts as
 * changed. data() forwards to the source's row of that number.
 */
class StableRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(QStringList keyRoles READ keyRoles WRITE setKeyRoles NOTIFY keyRolesChanged)
public:
    explicit StableRowsModel(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const;
    void setSourceModel(QAbstractItemModel *model);
    QStringList keyRoles() const;
    void setKeyRoles(const QStringList &names);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceModelChanged();
    void keyRolesChanged();
    /** Before the source's rows change (the rows still show the old ones), and after the rows have followed. */
    void rowsAboutToBeReplaced();
    void rowsReplaced();

private:
    using Key = QVector<QVariant>;

    Key keyOf(int row) const;
    /** The keys of the source's rows, with the key roles resolved anew. */
    QVector<Key> readKeys();
    void prepareSync();
    void sync();
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);

    QPointer<QAbstractItemModel> m_source;
    QHash<int, QByteArray> m_roleNames;
    QStringList m_keyRoleNames;
    // Resolved at every reading: a proxy knows its roles only once it has a source.
    QVector<int> m_keyRoles;
    // The key of each row shown; its size is the row count.
    QVector<Key> m_keys;
    bool m_syncing = false;
};
