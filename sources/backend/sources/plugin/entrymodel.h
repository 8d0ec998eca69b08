// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entry.h"

#include <QAbstractListModel>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QTimer>
#include <QVariantHash>

/**
 * Base of the models whose rows are menu entries.
 *
 * A concrete model supplies a collector (a function that builds the rows from
 * an argument hash, touching no model) and an apply step. refresh() runs the
 * collector on the GUI thread inside a model reset, or, with
 * updateInOtherThread, on the global thread pool while updateThreadWorking is
 * true; a request during such an update is dropped. Changes of the watched
 * paths call refresh() at once; changes of the properties that shape the rows
 * are gathered for 10 ms into one refresh().
 */
class EntryModel : public QAbstractListModel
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
    enum Roles {
        IdRole = Qt::UserRole + 1,
        EnabledRole,
        SubtextRole,
        IsCategoryRole,
        CategoryIdRole,
        CategoryNameRole,
        CategoryGroupIdRole,
        CategoryGroupNameRole,
        PriorityRole,
        ChildrenRole,
        DataRole,
        PathRole,
        MenuRole,
    };
    Q_ENUM(Roles)

    using Collector = QVariantHash (*)(const QVariantHash &arguments);

    /**
     * One update: the arguments, copied on the GUI thread, and the function
     * that builds the result from them (on any thread). Shared keys:
     * "treeMode" (bool) in the arguments; "entries" (QList<Entry>) and
     * "watchPaths" (QStringList) in the result.
     */
    struct CollectorTask
    {
        QVariantHash arguments;
        Collector collector = nullptr;
    };

    explicit EntryModel(QObject *parent = nullptr);
    ~EntryModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<Entry> entries() const;
    /**
     * Resets the model onto @p entries, also when they are the current ones;
     * inside a reload, within the reload's one reset.
     */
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

    /** Reloads the rows when autopopulate is set. */
    Q_INVOKABLE virtual void refresh();
    /** Runs @p actionId on @p row ("run" opens it); categories have no actions. */
    Q_INVOKABLE virtual void trigger(int row, const QString &actionId, const QVariant &argument);
    /** A copy of the row's entry; a default one for an invalid index. */
    Q_INVOKABLE virtual Entry entry(const QModelIndex &index) const;
    /** The row's children; none for a row outside the list. */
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
    virtual CollectorTask collectorTask() const = 0;
    /** Takes over a collector's result; runs on the GUI thread inside a model reset. */
    virtual void applyCollected(const QVariantHash &result) = 0;

    QFileSystemWatcher &watcher();
    /** Watches those of @p paths that are not watched yet. */
    void addWatchPaths(const QStringList &paths);
    /** Takes over the "entries" and then the "watchPaths" of @p result, each when present. */
    void applyEntriesAndWatchPaths(const QVariantHash &result);

private:
    void update();
    void onUpdateFinished();
    void applyInReset(const QVariantHash &result);
    void setUpdateThreadWorking(bool working);

    QList<Entry> m_entries;
    bool m_autopopulate = false;
    bool m_treeMode = true;
    QString m_sortBy;
    bool m_sortAppsAlphabetically = false;
    bool m_sortCatsAlphabetically = false;
    QFileSystemWatcher m_watcher;
    QTimer m_refreshTimer;
    bool m_updateThreadWorking = false;
    bool m_updateInOtherThread = false;
    bool m_applying = false;
    QFutureWatcher<QVariantHash> *m_updateWatcher = nullptr;
};
