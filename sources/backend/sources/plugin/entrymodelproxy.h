// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodel.h"

#include <QSortFilterProxyModel>

/**
 * Sorts the rows of one EntryModel, which the concrete proxy creates as its
 * child, and offers the model's properties, signals and operations under the
 * same names; rows are proxy rows. The order is the concrete proxy's
 * lessThan(); a change of sortBy re-sorts without reloading.
 */
class EntryModelProxy : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QList<Entry> entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(bool autopopulate READ autopopulate WRITE setAutopopulate NOTIFY autopopulateChanged)
    Q_PROPERTY(bool treeMode READ treeMode WRITE setTreeMode NOTIFY treeModeChanged)
    Q_PROPERTY(QString sortBy READ sortBy WRITE setSortBy NOTIFY sortByChanged)
    Q_PROPERTY(bool sortAppsAlphabetically READ sortAppsAlphabetically WRITE setSortAppsAlphabetically NOTIFY
            sortAppsAlphabeticallyChanged)
    Q_PROPERTY(bool sortCatsAlphabetically READ sortCatsAlphabetically WRITE setSortCatsAlphabetically NOTIFY
            sortCatsAlphabeticallyChanged)
    Q_PROPERTY(bool updateThreadWorking READ updateThreadWorking NOTIFY updateThreadWorkingChanged)
    Q_PROPERTY(bool updateInOtherThread READ updateInOtherThread WRITE setUpdateInOtherThread NOTIFY
            updateInOtherThreadChanged)

public:
    explicit EntryModelProxy(QObject *parent = nullptr);
    ~EntryModelProxy() override;

    QList<Entry> entries() const;
    void setEntries(const QList<Entry> &entries);
    bool autopopulate() const;
    void setAutopopulate(bool autopopulate);
    bool treeMode() const;
    void setTreeMode(bool treeMode);
    QString sortBy() const;
    void setSortBy(const QString &sortBy);
    bool sortAppsAlphabetically() const;
    void setSortAppsAlphabetically(bool sortAppsAlphabetically);
    bool sortCatsAlphabetically() const;
    void setSortCatsAlphabetically(bool sortCatsAlphabetically);
    bool updateThreadWorking() const;
    bool updateInOtherThread() const;
    void setUpdateInOtherThread(bool updateInOtherThread);

    Q_INVOKABLE virtual void trigger(int row, const QString &actionId, const QVariant &argument);
    Q_INVOKABLE virtual Entry entry(const QModelIndex &index) const;
    Q_INVOKABLE virtual QList<Entry> getEntries(int row) const;

Q_SIGNALS:
    void entriesChanged();
    void autopopulateChanged();
    void treeModeChanged();
    void sortByChanged();
    void sortAppsAlphabeticallyChanged();
    void sortCatsAlphabeticallyChanged();
    void updateThreadWorkingChanged();
    void updateInOtherThreadChanged();

protected:
    EntryModel *entryModel() const;
    /** Call once the source model is set: forwards its signals and sorts. */
    void connectSource();
    /** The source row of proxy row @p row; -1 when there is no such row. */
    int sourceRow(int row) const;
    /**
     * The order of the menu's view modes. Flat lists sort by sortBy
     * ("category": category, then name; "display": name; else Qt's order).
     * Trees sort categories (autopopulate on) by priority, or by category
     * name with sortCatsAlphabetically; a category's children (autopopulate
     * off) by priority, or by name with sortAppsAlphabetically; equal keys by
     * name. Names compare by UTF-16 code units.
     */
    bool viewModeLessThan(const QModelIndex &left, const QModelIndex &right) const;
};
