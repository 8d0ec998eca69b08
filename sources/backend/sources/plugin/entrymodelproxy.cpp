// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrymodelproxy.h"

#include "startmenuutils.h"

namespace {

// Sorts the rows of an EntryModel and passes its properties, operations and signals on, so that a
// view can use the proxy in the model's place. Getters and setters go straight to the source
// model, which keeps the state; the proxy stores none of its own. Calls that take a row or an
// index map it to the source first. A concrete proxy must set its source model and then call
// connectSource(), which links the signals and starts the sorting. The helpers below are the
// comparisons from which viewModeLessThan() picks one.
bool before(const QString &left, const QString &right)
{
    return StartMenuUtils::compareNames(left, right) < 0;
}

QString display(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

QString category(const QModelIndex &index)
{
    return index.data(EntryModel::CategoryNameRole).toString();
}

// toUInt() gives 0 when the value is no number, which puts such a row among the first.
uint priority(const QModelIndex &index)
{
    return index.data(EntryModel::PriorityRole).toUInt();
}

// A comparison of 0 means the same category, and only then do the display names decide.
bool byCategoryThenDisplay(const QModelIndex &left, const QModelIndex &right)
{
    const int byCategory = StartMenuUtils::compareNames(category(left), category(right));
    return byCategory != 0 ? byCategory < 0 : before(display(left), display(right));
}

// The lower number comes first: 2 goes before 5, and two rows of priority 2 go by name. The values
// are compared and not subtracted, as an unsigned 2 - 5 would wrap to a large number.
bool byPriorityThenDisplay(const QModelIndex &left, const QModelIndex &right)
{
    const uint leftPriority = priority(left);
    const uint rightPriority = priority(right);
    return leftPriority != rightPriority ? leftPriority < rightPriority : before(display(left), display(right));
}

} // namespace

EntryModelProxy::EntryModelProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

EntryModelProxy::~EntryModelProxy() = default;

QList<Entry> EntryModelProxy::entries() const
{
    return entryModel()->entries();
}

// The rows are stored in the source in the order given; the proxy sorts its own view of them after
// the source's reset.
void EntryModelProxy::setEntries(const QList<Entry> &entries)
{
    entryModel()->setEntries(entries);
}

bool EntryModelProxy::autopopulate() const
{
    return entryModel()->autopopulate();
}

void EntryModelProxy::setAutopopulate(bool autopopulate)
{
    entryModel()->setAutopopulate(autopopulate);
}

bool EntryModelProxy::treeMode() const
{
    return entryModel()->treeMode();
}

void EntryModelProxy::setTreeMode(bool treeMode)
{
    entryModel()->setTreeMode(treeMode);
}

QString EntryModelProxy::sortBy() const
{
    return entryModel()->sortBy();
}

void EntryModelProxy::setSortBy(const QString &sortBy)
{
    entryModel()->setSortBy(sortBy);
}

bool EntryModelProxy::sortAppsAlphabetically() const
{
    return entryModel()->sortAppsAlphabetically();
}

void EntryModelProxy::setSortAppsAlphabetically(bool sortAppsAlphabetically)
{
    entryModel()->setSortAppsAlphabetically(sortAppsAlphabetically);
}

bool EntryModelProxy::sortCatsAlphabetically() const
{
    return entryModel()->sortCatsAlphabetically();
}

void EntryModelProxy::setSortCatsAlphabetically(bool sortCatsAlphabetically)
{
    entryModel()->setSortCatsAlphabetically(sortCatsAlphabetically);
}

bool EntryModelProxy::updateThreadWorking() const
{
    return entryModel()->updateThreadWorking();
}

bool EntryModelProxy::updateInOtherThread() const
{
    return entryModel()->updateInOtherThread();
}

void EntryModelProxy::setUpdateInOtherThread(bool updateInOtherThread)
{
    entryModel()->setUpdateInOtherThread(updateInOtherThread);
}

// An unknown proxy row becomes -1, for which the source does nothing.
void EntryModelProxy::trigger(int row, const QString &actionId, const QVariant &argument)
{
    entryModel()->trigger(sourceRow(row), actionId, argument);
}

// The index must be one of the proxy's own, as mapToSource() expects; an invalid one stays invalid
// and yields a default entry.
Entry EntryModelProxy::entry(const QModelIndex &index) const
{
    return entryModel()->entry(mapToSource(index));
}

// The children come in the order the entry holds them; this proxy sorts only its own rows.
QList<Entry> EntryModelProxy::getEntries(int row) const
{
    return entryModel()->getEntries(sourceRow(row));
}

// The cast is unchecked, so the source must be an EntryModel and must be set before any of the
// forwarding methods is called.
EntryModel *EntryModelProxy::entryModel() const
{
    return static_cast<EntryModel *>(sourceModel());
}

void EntryModelProxy::connectSource()
{
    EntryModel *model = entryModel();
    connect(model, &EntryModel::entriesChanged, this, &EntryModelProxy::entriesChanged);
    connect(model, &EntryModel::autopopulateChanged, this, &EntryModelProxy::autopopulateChanged);
    connect(model, &EntryModel::treeModeChanged, this, &EntryModelProxy::treeModeChanged);
    connect(model, &EntryModel::sortByChanged, this, &EntryModelProxy::sortByChanged);
    connect(model, &EntryModel::sortAppsAlphabeticallyChanged, this, &EntryModelProxy::sortAppsAlphabeticallyChanged);
    connect(model, &EntryModel::sortCatsAlphabeticallyChanged, this, &EntryModelProxy::sortCatsAlphabeticallyChanged);
    connect(model, &EntryModel::updateThreadWorkingChanged, this, &EntryModelProxy::updateThreadWorkingChanged);
    connect(model, &EntryModel::updateInOtherThreadChanged, this, &EntryModelProxy::updateInOtherThreadChanged);
    // The source does not reload for a new sortBy, so the proxy has to drop its order and sort
    // again by itself. The signal arrives here by way of the forwarding connection above.
    connect(this, &EntryModelProxy::sortByChanged, this, &QSortFilterProxyModel::invalidate);
    // Keeps the order up to date when source rows change or are added later; sort() has to name a
    // column once, or the proxy would keep the source order.
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

int EntryModelProxy::sourceRow(int row) const
{
    // index() is invalid for a row outside the proxy, and mapping it gives an invalid source
    // index, hence the -1.
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? source.row() : -1;
}

// Both indexes belong to the source model, as QSortFilterProxyModel hands them to lessThan(), so
// the helpers read the source's roles directly.
bool EntryModelProxy::viewModeLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const EntryModel *model = entryModel();
    // Flat mode looks at sortBy alone; the two alphabetical flags count only in tree mode.
    if (!model->treeMode()) {
        if (model->sortBy() == QLatin1String("category")) {
            return byCategoryThenDisplay(left, right);
        }
        // By name, also for a sortBy of no meaning here.
        return before(display(left), display(right));
    }
    // In tree mode, autopopulate tells which flag applies. With it on, sortCatsAlphabetically off
    // gives priority order; with it off, that flag is ignored and sortAppsAlphabetically decides.
    if (model->autopopulate()) {
        return model->sortCatsAlphabetically() ? byCategoryThenDisplay(left, right)
                                               : byPriorityThenDisplay(left, right);
    }
    return model->sortAppsAlphabetically() ? before(display(left), display(right)) : byPriorityThenDisplay(left, right);
}
