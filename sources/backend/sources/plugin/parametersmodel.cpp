// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametersmodel.h"

#include "actionlist.h"
#include "appitem.h"
#include "entryactions.h"
#include "kcmoduleitem.h"
#include "programlauncher.h"
#include "settingsapplication.h"
#include "settingsmap.h"

#include <QMap>

#include <cstdio>

namespace {

const QString TreeModeKey = QStringLiteral("treeMode");
const QString SortCatsKey = QStringLiteral("sortCatsAlphabetically");
const QString EntriesKey = QStringLiteral("entries");
const QString KcmScheme = QStringLiteral("kcm://");

using ToolTips = QHash<QString, QString>;

// Whether activating the row can do anything here: through the settings program, the opener or a
// fallback for them. A category only shows its modules.
bool canRun(const Entry &entry)
{
    if (entry.isCategory()) {
        return true;
    }
    const QString path = entry.path();
    return path.startsWith(KcmScheme)
        ? ProgramLauncher::canStart(QStringLiteral("marel-systemsettings"), {path.mid(KcmScheme.size())})
        : ProgramLauncher::canStart(QStringLiteral("kivo-open"), {QStringLiteral("-e"), path});
}

// Both tables are translated once, at their first use in the process.
const ToolTips &categoryToolTips()
{
    // Initialising a function-local static is thread-safe, which matters because the collector
    // reads both tables and may run on any thread.
    static const ToolTips toolTips{
        {QStringLiteral("login"), QObject::tr("Managing sessions and settings of the current user")},
        {QStringLiteral("personalization"), QObject::tr("Desktop design, Start menu and Taskbar")},
        {QStringLiteral("search"), QObject::tr("Start menu search settings")},
        {QStringLiteral("apps-launch"), QObject::tr("Auto-start and default program selection")},
        {QStringLiteral("language-and-region"), QObject::tr("Setting the date and time, language settings")},
        {QStringLiteral("display"), QObject::tr("Monitor Settings")},
        {QStringLiteral("input"), QObject::tr("Mouse and Touchpad options")},
        {QStringLiteral("keyboard"), QObject::tr("Changing the layout and keyboard shortcuts")},
        {QStringLiteral("power"), QObject::tr("Power saving modes")},
        {QStringLiteral("printers-and-scanners"), QObject::tr("Printer and printing management, document labeling")},
        {QStringLiteral("system"), QObject::tr("Bootloader, updates and repositories settings")},
        {QStringLiteral("network-services"), QObject::tr("Managing network services and connections")},
        {QStringLiteral("client-and-server"), QObject::tr("Domain, server and client settings")},
        {QStringLiteral("system-security-policy"), QObject::tr("Identification and Authentication Policy Settings")},
        {QStringLiteral("system-security-users-and-groups"), QObject::tr("Account and Group Management")},
        {QStringLiteral("system-security-access"), QObject::tr("Managing access control mechanisms in the system")},
        {QStringLiteral("system-security-events-and-audit"),
            QObject::tr("Managing audit settings and viewing system logs")},
        {QStringLiteral("system-security-restrictions"),
            QObject::tr("Managing software environment restriction mechanisms")},
        {QStringLiteral("system-security-integrity"), QObject::tr("Managing integrity control mechanisms")},
        {QStringLiteral("system-security-firewall"), QObject::tr("Managing network flow filtering mechanisms")},
    };
    return toolTips;
}

const ToolTips &moduleToolTips()
{
    static const ToolTips toolTips{
        {QStringLiteral("marel_kcm_user"), QObject::tr("View and edit user account data")},
        {QStringLiteral("kcm_pulseaudio"), QObject::tr("Recording and playback device settings")},
        {QStringLiteral("marel_kcm_video_driver"), QObject::tr("Installing and configuring the video card driver")},
        {QStringLiteral("/usr/share/applications/kivo-admin-device-manager.desktop"),
            QObject::tr("Information about devices and their settings")},
        {QStringLiteral("/usr/share/applications/kivo-admin-reflex.desktop"),
            QObject::tr("Settings for actions when connecting devices")},
        {QStringLiteral("kcm_grub2"), QObject::tr("Setting up the operating system bootloader")},
        {QStringLiteral("kcm_cron"), QObject::tr("Organizing and managing tasks in the operating system")},
        {QStringLiteral("marel_kcm_system_profiles"), QObject::tr("Setting up system parameters using profiles")},
        {QStringLiteral("marel_kcm_security_monitor"),
            QObject::tr("Information about the system and the status of security functions")},
        {QStringLiteral("marel_kcm_devices_and_rules"), QObject::tr("Managing access rules for connected devices")},
        {QStringLiteral("marel_kcm_policy_clean_memory"), QObject::tr("Managing memory cleaning mechanisms")},
        {QStringLiteral("kcm_about-marel"), QObject::tr("View operating system information")},
    };
    return toolTips;
}

// Hangs the applications filed under a category into it, on every level of categories.
void attachApplications(MDS::AbstractItem *item, const QHash<QString, QList<SettingsApplication>> &applications)
{
    // An unnamed item, such as a root, takes no applications, but its children are still visited.
    // An application whose category matches no category name in the tree is attached nowhere and
    // so gets no row.
    if (!item->name().isEmpty() && item->type() == MDS::AbstractItem::CategoryType) {
        for (const SettingsApplication &application : applications.value(item->name())) {
            new MDS::AppItem(application.path, application.name, application.icon, application.priority, item);
        }
    }
    const QList<MDS::AbstractItem *> children = item->childs();
    for (MDS::AbstractItem *child : children) {
        if (child->type() == MDS::AbstractItem::CategoryType) {
            attachApplications(child, applications);
        }
    }
}

// Turns the sorted tree into entries: the categories by id, and the members of each category.
class EntryBuilder
{
public:
    explicit EntryBuilder(bool grouped)
        : m_grouped(grouped)
    { }

    void build(const MDS::AbstractItem *item)
    {
        // The walk is depth first, a parent before its children, so the numbers follow the sorted
        // tree. The counter is raised before use: a first category gets 2, its two modules 3 and
        // 4, and the next category 5. Unnamed items get neither a number nor an entry.
        if (!item->name().isEmpty()) {
            ++m_counter;
            if (item->type() == MDS::AbstractItem::CategoryType) {
                addCategory(item);
            } else if (item->type() == MDS::AbstractItem::RunnableType) {
                addMember(item);
            }
        }
        const QList<MDS::AbstractItem *> children = item->childs();
        for (const MDS::AbstractItem *child : children) {
            build(child);
        }
    }

    // Iterating this map goes by category id, not by tree order; the tree order survives only in
    // the priority of the entries.
    QMap<QString, Entry> categories;
    // Keyed by the direct parent of a member. A category that holds nothing but other categories
    // has no key here.
    QMap<QString, QList<Entry>> members;

private:
    void addCategory(const MDS::AbstractItem *item)
    {
        Entry entry;
        entry.setName(item->text());
        entry.setIcon(item->icon());
        entry.setPriority(m_counter);
        entry.setCategoryId(item->name());
        entry.setCategoryName(item->text());
        // For a category right under an unnamed root this stores an empty group id.
        // collectParameters() relies on that to recognise first-level categories.
        if (!m_grouped && item->parent()) {
            entry.setCategoryGroupId(item->parent()->name());
            entry.setCategoryGroupName(item->parent()->text());
        }
        entry.setTooltip(categoryToolTips().value(item->name()));
        // A second category with the same id replaces the first entry, while members keeps
        // appending to one list, so the members of both end up under the later entry.
        categories.insert(item->name(), entry);
    }

    void addMember(const MDS::AbstractItem *item)
    {
        // Relies on a runnable item having a parent in the tree; its name, text and parent are
        // read below.
        const MDS::AbstractItem *category = item->parent();
        Entry entry;
        entry.setPath(item->name().startsWith(QLatin1Char('/')) ? item->name() : KcmScheme + item->name());
        entry.setName(item->text());
        entry.setIcon(item->icon());
        entry.setPriority(m_counter);
        entry.setCategoryId(category->name());
        entry.setCategoryName(category->text());
        if (!m_grouped && category->parent()) {
            // A first-level category serves as its own group, so its members still get a section.
            // For a member of category B inside a named category A the group is A; for a member of
            // B right under the unnamed root it is B.
            const MDS::AbstractItem *group = category->parent()->name().isEmpty() ? category : category->parent();
            entry.setCategoryGroupId(group->name());
            entry.setCategoryGroupName(group->text());
        }
        entry.setTooltip(moduleToolTips().value(item->name()));
        members[category->name()] << entry;
    }

    // When set, no entry gets a category group, neither categories nor members.
    bool m_grouped;
    uint m_counter = 1;
};

Entry systemSettingsEntry()
{
    Entry entry;
    entry.setPath(QStringLiteral("/usr/share/applications/marel-systemsettings.desktop"));
    entry.setName(QObject::tr("System settings"));
    entry.setTooltip(QObject::tr("Centralized system management in a single window"));
    entry.setIcon(QStringLiteral("preferences-system"));
    // Lower than any number EntryBuilder gives out, which start at 2, so sorting by priority keeps
    // this entry first.
    entry.setPriority(0);
    return entry;
}

// Filters ids ahead of Utils::triggerEntryAction(): an id outside this list never reaches it and
// is reported as unknown.
bool isFileAction(const QString &actionId)
{
    static const QStringList actions{QStringLiteral("addToFavorites"), QStringLiteral("addToDesktop"),
        QStringLiteral("addToTaskbar"), QStringLiteral("addToAutostart"), QStringLiteral("properties"),
        QStringLiteral("run")};
    return actions.contains(actionId);
}

} // namespace

ParametersModel::ParametersModel(QObject *parent)
    : EntryModel(parent)
{
    addWatchPaths(SettingsApplication::applicationDirs() + MDS::KCModuleItem::modulePaths());
}

ParametersModel::~ParametersModel() = default;

QVariant ParametersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    if (role == EnabledRole) {
        return canRun(entry(index));
    }
    if (role != MenuRole) {
        return EntryModel::data(index, role);
    }
    QVariantList actions{Utils::makeAddToItem("ParametersModel")};
    // A module is known by its id alone and has no desktop file to show properties of, so that
    // item is left out for it.
    if (!entry(index).path().startsWith(KcmScheme)) {
        actions << Utils::makeSeparatorItem() << Utils::makePropertiesItem("ParametersModel");
    }
    return actions;
}

QHash<int, QByteArray> ParametersModel::roleNames() const
{
    QHash<int, QByteArray> names = EntryModel::roleNames();
    // Extends the names of the base class; without this entry QML could not read the role by name.
    names.insert(EnabledRole, QByteArrayLiteral("enabled"));
    return names;
}

void ParametersModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    // The index has no parent, so the row is counted among the top-level rows; members nested
    // under a category row are not addressed here.
    Q_UNUSED(argument)
    const QModelIndex modelIndex = index(row, 0);
    if (!modelIndex.isValid()) {
        return;
    }
    const Entry target = entry(modelIndex);
    if (target.isCategory()) {
        return;
    }
    const QString path = target.path();
    // A module has no desktop file to take a title and icon from, so both are passed along with
    // its id. For an application the id is checked first, and the action runs only when that check
    // passes.
    const bool known = path.startsWith(KcmScheme)
        ? Utils::triggerKcmAction(actionId, path.mid(KcmScheme.size()), target.name(), target.icon())
        : isFileAction(actionId) && Utils::triggerEntryAction(actionId, path);
    if (!known) {
        std::fprintf(stderr, "Unknown actionId: %s\n", actionId.toUtf8().constData());
        std::fflush(stderr);
    }
}

QVariantHash ParametersModel::collectParameters(const QVariantHash &arguments)
{
    const bool treeMode = arguments.value(TreeModeKey).toBool();
    // Alphabetical categories count only in tree mode: with treeMode false and
    // sortCatsAlphabetically true, grouped is false and the list is flat.
    const bool grouped = treeMode && arguments.value(SortCatsKey).toBool();

    QHash<QString, QList<SettingsApplication>> applications;
    const QList<SettingsApplication> found = SettingsApplication::load(SettingsMap::loadSettingsMap());
    for (const SettingsApplication &application : found) {
        applications[application.category] << application;
    }

    const std::unique_ptr<MDS::AbstractItem> tree = MDS::KCModuleItem::getKCModuleTree();
    // The order of these steps matters. The applications must be in the tree before it is sorted,
    // to take their place by weight among the modules, and the builder must run last because it
    // numbers the items in the order it meets them.
    attachApplications(tree.get(), applications);
    tree->childsSortByWeight();
    EntryBuilder builder(grouped);
    builder.build(tree.get());

    QList<Entry> entries;
    // Without any module or settings application there is nothing to open the system settings on.
    if (!grouped && !builder.members.isEmpty()) {
        entries << systemSettingsEntry();
    }
    if (!treeMode) {
        // The categories come in the order of their ids, the members inside each one in tree
        // order.
        for (const QList<Entry> &members : qAsConst(builder.members)) {
            entries << members;
        }
    } else {
        for (auto it = builder.categories.cbegin(); it != builder.categories.cend(); ++it) {
            const auto members = builder.members.constFind(it.key());
            // A category without direct members, for instance one that only contains other
            // categories, gives no row.
            if (members == builder.members.cend()) {
                continue;
            }
            // When grouped is set no category has a group id, so the first test alone makes each
            // of them a row. Otherwise a category inside a named one has a group id and becomes a
            // row with children, while one right under the root has an empty id and its members
            // are listed directly.
            if (grouped || !it->categoryGroupId().isEmpty()) {
                Entry category = it.value();
                category.setChildren(*members);
                entries << category;
            } else {
                entries << *members;
            }
        }
    }
    return {{EntriesKey, QVariant::fromValue(entries)}};
}

EntryModel::CollectorTask ParametersModel::collectorTask() const
{
    // The options are read here, when the task is made, so the collector works on fixed values
    // even if the view mode changes while it runs.
    return {{{TreeModeKey, treeMode()}, {SortCatsKey, sortCatsAlphabetically()}}, &ParametersModel::collectParameters};
}

void ParametersModel::applyCollected(const QVariantHash &result)
{
    applyEntriesAndWatchPaths(result);
}
