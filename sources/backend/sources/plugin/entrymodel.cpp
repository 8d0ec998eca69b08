// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrymodel.h"

#include "actionlist.h"
#include "entryactions.h"

#include <QFile>
#include <QIcon>
#include <QtConcurrent>

#include <cstdio>

namespace {

// Coalesces the property changes of a view that sets up a model.
constexpr int RefreshDelayMs = 10;

// Holds the entry rows of a list model and reloads them through a collector and an apply step that
// the subclass supplies. A changed watched path, or a changed property after the timer runs out,
// reaches refresh(), which goes on to update() when autopopulate is set. update() takes a task
// from collectorTask(), runs it here or on a pool thread, and hands the result to applyInReset(),
// where the subclass stores it through setEntries() and addWatchPaths(). m_applying marks that
// stretch, and m_updateThreadWorking marks a pool run. The views read the rows through data().
QIcon iconForEntry(const Entry &entry)
{
    // Built on the first call and shared by the later ones.
    static const QIcon fallback = QIcon::fromTheme(QStringLiteral("system-run"));
    const QString icon = entry.icon();
    // An absolute path names an image file, which a theme lookup would not find.
    if (icon.startsWith(QLatin1Char('/'))) {
        return QIcon(icon);
    }
    // The fallback covers both an entry without an icon and a name that the theme does not have.
    return icon.isEmpty() ? fallback : QIcon::fromTheme(icon, fallback);
}

} // namespace

EntryModel::EntryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Without single shot the timer would reload every 10 ms from the first change on.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    // Since refresh() is virtual, an override in a subclass is what these connections run.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &EntryModel::refresh);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &EntryModel::refresh);
    connect(&m_refreshTimer, &QTimer::timeout, this, &EntryModel::refresh);
    // QTimer::start has an overload with an interval, so the one without arguments must be picked.
    // Starting a running timer begins its delay anew: changes at 0, 4 and 8 ms give one refresh at
    // about 18 ms.
    const auto restartTimer = qOverload<>(&QTimer::start);
    connect(this, &EntryModel::autopopulateChanged, &m_refreshTimer, restartTimer);
    connect(this, &EntryModel::treeModeChanged, &m_refreshTimer, restartTimer);
    connect(this, &EntryModel::sortAppsAlphabeticallyChanged, &m_refreshTimer, restartTimer);
    connect(this, &EntryModel::sortCatsAlphabeticallyChanged, &m_refreshTimer, restartTimer);
}

EntryModel::~EntryModel() = default;

// The list is flat: a valid parent has no rows, and an entry's children are reached through
// ChildrenRole or getEntries() instead.
int EntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int EntryModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

// Roles that have no case here, such as IdRole or DataRole, give an invalid QVariant; roleNames()
// leaves those two out as well.
QVariant EntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name();
    case Qt::DecorationRole:
        return iconForEntry(entry);
    case Qt::ToolTipRole:
        return entry.tooltip();
    // Answers whether the entry has children, which is also the name QML sees; trigger() asks
    // isCategory() instead.
    case IsCategoryRole:
        return entry.hasChildren();
    case CategoryIdRole:
        return entry.categoryId();
    case CategoryNameRole:
        return entry.categoryName();
    case CategoryGroupIdRole:
        return entry.categoryGroupId();
    case CategoryGroupNameRole:
        return entry.categoryGroupName();
    case PriorityRole:
        return entry.priority();
    case ChildrenRole:
        return QVariant::fromValue(entry.children());
    case PathRole:
        return entry.path();
    case MenuRole:
        return Utils::makeEntryActionList("EntryModel");
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> EntryModel::roleNames() const
{
    // insert() replaces a name the base already gave, so the tooltip role is "tooltip" here and
    // not Qt's "toolTip".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
    names.insert(Qt::DecorationRole, QByteArrayLiteral("decoration"));
    names.insert(Qt::ToolTipRole, QByteArrayLiteral("tooltip"));
    names.insert(IsCategoryRole, QByteArrayLiteral("hasChildren"));
    names.insert(CategoryIdRole, QByteArrayLiteral("categoryid"));
    names.insert(CategoryNameRole, QByteArrayLiteral("category"));
    names.insert(CategoryGroupIdRole, QByteArrayLiteral("categorygroupid"));
    names.insert(CategoryGroupNameRole, QByteArrayLiteral("categorygroup"));
    names.insert(PriorityRole, QByteArrayLiteral("priority"));
    names.insert(ChildrenRole, QByteArrayLiteral("children"));
    names.insert(PathRole, QByteArrayLiteral("path"));
    names.insert(MenuRole, QByteArrayLiteral("menu"));
    return names;
}

QList<Entry> EntryModel::entries() const
{
    return m_entries;
}

// applyInReset() sets m_applying around the subclass's apply step, so a call from there joins the
// open reset, while a plain property write opens and closes its own.
void EntryModel::setEntries(const QList<Entry> &entries)
{
    // Within a reload's reset the rows change inside it: a view sees one reset.
    const bool ownReset = !m_applying;
    if (ownReset) {
        beginResetModel();
    }
    m_entries = entries;
    Q_EMIT entriesChanged();
    if (ownReset) {
        endResetModel();
    }
}

bool EntryModel::autopopulate() const
{
    return m_autopopulate;
}

// As in the other setters, an equal value emits nothing and so starts no reload, and the member is
// stored before the signal, so that slots read the new value.
void EntryModel::setAutopopulate(bool autopopulate)
{
    if (m_autopopulate != autopopulate) {
        m_autopopulate = autopopulate;
        Q_EMIT autopopulateChanged();
    }
}

bool EntryModel::treeMode() const
{
    return m_treeMode;
}

void EntryModel::setTreeMode(bool treeMode)
{
    if (m_treeMode != treeMode) {
        m_treeMode = treeMode;
        Q_EMIT treeModeChanged();
    }
}

QString EntryModel::sortBy() const
{
    return m_sortBy;
}

// This signal is not tied to the refresh timer: the rows stay as they are, and EntryModelProxy
// sorts them anew.
void EntryModel::setSortBy(const QString &sortBy)
{
    if (m_sortBy != sortBy) {
        m_sortBy = sortBy;
        Q_EMIT sortByChanged();
    }
}

bool EntryModel::sortAppsAlphabetically() const
{
    return m_sortAppsAlphabetically;
}

void EntryModel::setSortAppsAlphabetically(bool sortAppsAlphabetically)
{
    if (m_sortAppsAlphabetically != sortAppsAlphabetically) {
        m_sortAppsAlphabetically = sortAppsAlphabetically;
        Q_EMIT sortAppsAlphabeticallyChanged();
    }
}

bool EntryModel::sortCatsAlphabetically() const
{
    return m_sortCatsAlphabetically;
}

void EntryModel::setSortCatsAlphabetically(bool sortCatsAlphabetically)
{
    if (m_sortCatsAlphabetically != sortCatsAlphabetically) {
        m_sortCatsAlphabetically = sortCatsAlphabetically;
        Q_EMIT sortCatsAlphabeticallyChanged();
    }
}

bool EntryModel::updateThreadWorking() const
{
    return m_updateThreadWorking;
}

bool EntryModel::updateInOtherThread() const
{
    return m_updateInOtherThread;
}

// Takes effect with the next update; one that is already running ends the way it began.
void EntryModel::setUpdateInOtherThread(bool updateInOtherThread)
{
    if (m_updateInOtherThread != updateInOtherThread) {
        m_updateInOtherThread = updateInOtherThread;
        Q_EMIT updateInOtherThreadChanged();
    }
}

// With autopopulate off, rows given through setEntries() stay, even when a timer started earlier
// still runs out.
void EntryModel::refresh()
{
    if (m_autopopulate) {
        update();
    }
}

void EntryModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    Q_UNUSED(argument)
    const QModelIndex modelIndex = index(row, 0);
    // index() gives an invalid index for a row outside the list, including the -1 that the proxy
    // passes for an unknown row, so at() is reached with a good row only.
    if (!modelIndex.isValid() || m_entries.at(row).isCategory()) {
        return;
    }
    const QString path = m_entries.at(row).path();
    if (actionId == QLatin1String("remove")) {
        // Views must hear of the removal before m_entries changes, and endRemoveRows() must follow
        // the change. The parent is the invalid root index, as the list is flat.
        beginRemoveRows(modelIndex.parent(), row, row);
        if (!path.isEmpty() && !QFile::remove(path)) {
            std::fprintf(stderr, "%s\n", qPrintable(tr("Failed to remove %1").arg(path)));
            std::fflush(stderr);
        }
        m_entries.removeAt(row);
        endRemoveRows();
        Q_EMIT entriesChanged();
    } else if (!Utils::triggerEntryAction(actionId, path)) {
        std::fprintf(stderr, "Unknown actionId: %s\n", actionId.toUtf8().constData());
    }
}

Entry EntryModel::entry(const QModelIndex &index) const
{
    return index.isValid() ? m_entries.at(index.row()) : Entry();
}

QList<Entry> EntryModel::getEntries(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).children() : QList<Entry>();
}

QFileSystemWatcher &EntryModel::watcher()
{
    return m_watcher;
}

void EntryModel::addWatchPaths(const QStringList &paths)
{
    // The watcher keeps files and directories in separate lists, and a path may be in either.
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList added;
    for (const QString &path : paths) {
        // Also drops repeats within the argument: with "/a" watched, the list "/a", "/b", "/b"
        // adds "/b" once. Paths that the watcher let go of, as it does with deleted files, are
        // taken up again here on the next reload.
        if (!watched.contains(path) && !added.contains(path)) {
            added << path;
        }
    }
    // Qt prints a warning when addPaths() gets an empty list.
    if (!added.isEmpty()) {
        m_watcher.addPaths(added);
    }
}

void EntryModel::applyEntriesAndWatchPaths(const QVariantHash &result)
{
    const QVariant entries = result.value(QStringLiteral("entries"));
    // A missing key leaves the rows alone, whereas a list that is present but empty clears them.
    if (!entries.isNull()) {
        setEntries(entries.value<QList<Entry>>());
    }
    const QVariant watchPaths = result.value(QStringLiteral("watchPaths"));
    if (!watchPaths.isNull()) {
        addWatchPaths(watchPaths.toStringList());
    }
}

void EntryModel::update()
{
    if (m_updateThreadWorking) {
        return; // the running update's result comes; the next change reloads again
    }
    if (m_updateInOtherThread) {
        // Set before the task starts, so that further requests return at the top until
        // onUpdateFinished() clears it.
        setUpdateThreadWorking(true);
        m_updateWatcher = new QFutureWatcher<QVariantHash>(this);
        // Connected before setFuture(), or the end of a very short task could be missed.
        connect(
            m_updateWatcher, &QFutureWatcherBase::finished, m_updateWatcher, [this] { onUpdateFinished(); },
            Qt::DirectConnection);
        // The subclass reads its properties here, on the GUI thread; the pool thread gets only the
        // function pointer and a copy of the arguments.
        const CollectorTask task = collectorTask();
        m_updateWatcher->setFuture(QtConcurrent::run(task.collector, task.arguments));
        return;
    }
    const CollectorTask task = collectorTask();
    applyInReset(task.collector(task.arguments));
}

// Both kinds of update end here. The flag is raised only around applyCollected(), so setEntries()
// opens no second reset inside this one.
void EntryModel::applyInReset(const QVariantHash &result)
{
    beginResetModel();
    m_applying = true;
    applyCollected(result);
    m_applying = false;
    endResetModel();
}

void EntryModel::onUpdateFinished()
{
    const QFuture<QVariantHash> future = m_updateWatcher->future();
    // result() needs a result to exist; without one an empty hash is applied, which
    // applyEntriesAndWatchPaths() takes as no change. The working flag is still set here, so a
    // refresh asked for by a slot during the apply is dropped.
    applyInReset(future.resultCount() > 0 ? future.result() : QVariantHash());
    setUpdateThreadWorking(false);
    m_updateWatcher->deleteLater();
    m_updateWatcher = nullptr;
}

void EntryModel::setUpdateThreadWorking(bool working)
{
    m_updateThreadWorking = working;
    Q_EMIT updateThreadWorkingChanged();
}
