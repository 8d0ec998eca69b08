// SPDX-License-Identifier: GPL-3.0-or-later
#include "menusettings.h"

#include "kivologging.h"

#include "menusettingsbase.h"

#include <KDirWatch>
#include <KSharedConfig>

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Reads the start menu's settings through the shared configuration, replaces unusable values and
// hands the rest to the getters. Every route leads through load(), whether a caller invokes it or
// the file watcher fires. It first checks the stored values in local variables and then passes
// them to assign(), which stores and announces the ones that differ. Until the first load() the
// getters return the initial values.
const QString DefaultAppsMode = QStringLiteral("tree");
const QStringList AppsModes{DefaultAppsMode, QStringLiteral("cats"), QStringLiteral("names")};

// The member is written before the signal goes out, so a slot that calls the getter gets the new
// value. An equal value is neither stored nor announced.
template <typename T> void assign(T &member, const T &value, MenuSettings *settings, void (MenuSettings::*changed)())
{
    if (member != value) {
        member = value;
        Q_EMIT(settings->*changed)();
    }
}

} // namespace

// The connections alone bring no reloads, because no file is added to the watcher until
// setAutoRefresh(true).
MenuSettings::MenuSettings(QObject *parent)
    : QObject(parent)
    , m_tabs(allTabs())
    , m_defaultTab(allTabs().first())
    , m_appsMode(DefaultAppsMode)
{
    // Editors and KConfig replace the file, and it may not exist yet: KDirWatch
    // follows the file itself through both, and nothing else in its folder.
    connect(&m_watcher, &KDirWatch::dirty, this, &MenuSettings::load);
    connect(&m_watcher, &KDirWatch::created, this, &MenuSettings::load);
    connect(&m_watcher, &KDirWatch::deleted, this, &MenuSettings::load);
}

// The order matters as well as the content: the first id is the initial start tab, and load()
// accepts no ids but these.
QStringList MenuSettings::allTabs()
{
    return {QStringLiteral("apps"), QStringLiteral("favorites"), QStringLiteral("computer"), QStringLiteral("recent"),
        QStringLiteral("params"), QStringLiteral("leave")};
}

QString MenuSettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kivo-start-menurc");
}

bool MenuSettings::autoRefresh() const
{
    return m_autoRefresh;
}

// Switching on starts the watch but reads nothing, so values already in the file arrive with the
// next load(). The early return keeps addFile() and removeFile() alternating.
void MenuSettings::setAutoRefresh(bool autoRefresh)
{
    if (m_autoRefresh == autoRefresh) {
        return;
    }
    m_autoRefresh = autoRefresh;
    if (autoRefresh) {
        m_watcher.addFile(filePath());
    } else {
        m_watcher.removeFile(filePath());
    }
    Q_EMIT autoRefreshChanged();
}

QStringList MenuSettings::tabs() const
{
    return m_tabs;
}

QString MenuSettings::defaultTab() const
{
    return m_defaultTab;
}

bool MenuSettings::enableAnimation() const
{
    return m_enableAnimation;
}

bool MenuSettings::showTooltips() const
{
    return m_showTooltips;
}

QString MenuSettings::appsMode() const
{
    return m_appsMode;
}

bool MenuSettings::enableSortCategoriesAlphabatically() const
{
    return m_sortCategories;
}

bool MenuSettings::enableSortAppsAlphabatically() const
{
    return m_sortApps;
}

void MenuSettings::load()
{
    // Another holder of the shared configuration must not give us its older reading.
    const KSharedConfig::Ptr config = KSharedConfig::openConfig(filePath(), KConfig::SimpleConfig);
    config->reparseConfiguration();
    const MenuSettingsBase stored(config);

    // Keeps the stored order and drops unknown and repeated ids: "recent, foo, apps, recent"
    // becomes "recent, apps".
    QStringList tabs;
    for (const QString &tab : stored.tabs()) {
        if (allTabs().contains(tab) && !tabs.contains(tab)) {
            tabs << tab;
        } else {
            qCDebug(LOG_GENERAL) << "Ignoring tab" << tab << "in" << filePath();
        }
    }
    QString defaultTab = stored.defaultTab();
    // With the tabs "recent, apps" a start tab "leave" becomes "recent". When no tab is left,
    // value(0) gives an empty string instead of reading past the end.
    if (!tabs.contains(defaultTab)) {
        defaultTab = tabs.value(0);
    }
    QString appsMode = stored.appsMode();
    if (!AppsModes.contains(appsMode)) {
        qCDebug(LOG_GENERAL) << "Unknown view mode" << appsMode << "in" << filePath();
        appsMode = stored.defaultAppsModeValue();
    }

    // The tabs go before the start tab, so a slot on defaultTabChanged finds the list that the new
    // tab belongs to. A slot on tabsChanged may still see the old start tab.
    assign(m_tabs, tabs, this, &MenuSettings::tabsChanged);
    assign(m_defaultTab, defaultTab, this, &MenuSettings::defaultTabChanged);
    assign(m_enableAnimation, stored.enableAnimation(), this, &MenuSettings::enableAnimationChanged);
    assign(m_showTooltips, stored.showTooltips(), this, &MenuSettings::showTooltipsChanged);
    assign(m_appsMode, appsMode, this, &MenuSettings::appsModeChanged);
    assign(m_sortCategories, stored.sortCategoriesAlphabetically(), this,
        &MenuSettings::enableSortCategoriesAlphabaticallyChanged);
    assign(m_sortApps, stored.sortAppsAlphabetically(), this, &MenuSettings::enableSortAppsAlphabaticallyChanged);
}
