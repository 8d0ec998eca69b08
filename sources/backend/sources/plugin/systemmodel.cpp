// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemmodel.h"

#include "logind.h"
#include "systementry.h"
#include "updatemode.h"

// Presents a flat list of session or power actions, each row backed by a SystemEntry that supplies
// its texts, its validity and its action. Changes of the mode, the update state or an entry's
// validity all lead to refresh(), which discards the entries and builds new ones inside a model
// reset. Entry pointers therefore last only until the next refresh. The constructor fills the list
// directly, since no view can be attached yet.
SystemModel::SystemModel(QObject *parent)
    : AbstractModel(parent)
{
    // A mode change while a view shows the rows must reach the view: a reset, not a silent rebuild.
    connect(this, &SystemModel::sessionModeChanged, this, &SystemModel::refresh);
    connect(UpdateMode::instance(), &UpdateMode::isUpdateActiveChanged, this, &SystemModel::refresh);
    connect(UpdateMode::instance(), &UpdateMode::isUpdateAvailableChanged, this, &SystemModel::refresh);
    populate();
}

SystemModel::~SystemModel()
{
    // The entries have no QObject parent, so the model has to delete them here and in populate().
    qDeleteAll(m_entries);
}

bool SystemModel::sessionMode() const
{
    return m_sessionMode;
}

void SystemModel::setSessionMode(bool sessionMode)
{
    if (m_sessionMode != sessionMode) {
        m_sessionMode = sessionMode;
        // Rebuilds the rows through the constructor's connection; the new mode must be stored
        // first because populate() reads it.
        Q_EMIT sessionModeChanged();
    }
}

QString SystemModel::description() const
{
    return tr("System actions");
}

int SystemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant SystemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return QVariant();
    }
    const SystemEntry *entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry->name();
    case Qt::DecorationRole:
        // The icon's theme name, not a QIcon: the view loads the image.
        return entry->iconName();
    case Qt::ToolTipRole:
        return entry->description();
    case GroupRole:
        return entry->group();
    case FavoriteIdRole:
        return entry->id();
    case HasActionListRole:
        return entry->hasActions();
    case ActionListRole:
        return entry->actions();
    case DisabledRole:
        return !entry->isValid();
    default:
        return QVariant();
    }
}

bool SystemModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    if (row < 0 || row >= m_entries.size()) {
        return false;
    }
    m_entries.at(row)->run(actionId, argument);
    // True means that the row exists, even if its entry was disabled and did nothing.
    return true;
}

void SystemModel::refresh()
{
    // populate() deletes the entries, so it has to run between the two reset calls, which make
    // views drop their old indexes.
    beginResetModel();
    populate();
    endResetModel();
    Q_EMIT countChanged();
}

void SystemModel::populate()
{
    qDeleteAll(m_entries);
    m_entries.clear();

    QList<SystemEntry::Action> actions;
    if (m_sessionMode) {
        actions = {SystemEntry::LogOut, SystemEntry::LockSession, SystemEntry::NewSessionInWindow,
            SystemEntry::NewSession, SystemEntry::Schedule, SystemEntry::AccountSettings};
    } else {
        actions = {SystemEntry::Schedule, SystemEntry::Hibernate};
        // Asked anew each time: the login manager's answer can change during the session.
        if (dbus_Logind_CanSuspend()) {
            actions << SystemEntry::Sleep;
        }
        const UpdateMode *update = UpdateMode::instance();
        // An active update wins over an available one. With Sleep allowed, an active or absent
        // update gives five rows, an available one seven, as it keeps the plain reboot and
        // shutdown beside the updating ones.
        if (update->isUpdateActive()) {
            actions << SystemEntry::RebootUpdateActivated << SystemEntry::ShutDownUpdateActivated;
        } else if (update->isUpdateAvailable()) {
            actions << SystemEntry::RebootUpdateAvailable << SystemEntry::Reboot << SystemEntry::ShutDownUpdateAvailable
                    << SystemEntry::ShutDown;
        } else {
            actions << SystemEntry::Reboot << SystemEntry::ShutDown;
        }
    }
    for (const SystemEntry::Action action : qAsConst(actions)) {
        auto *entry = new SystemEntry(this, action);
        connect(entry, &SystemEntry::isValidChanged, this, &SystemModel::refresh, Qt::UniqueConnection);
        m_entries << entry;
    }
}
