// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The start menu's settings as the interface reads them, and the way to the
// settings module that edits them.
QtObject {
    id: facade

    property var visibleTabs
    property string startTabId: ""
    property bool animationActive: false
    property bool showTooltips: true
    property bool enableSortCategoriesAlphabatically: false
    property bool enableSortAppsAlphabatically: false
    property string viewMode: ""

    signal loaded()

    function open(searchOnly) {
        process.start(_arguments(searchOnly))
    }

    // Whether the settings program, or one that does its job, can open the menu's settings.
    function canOpen(searchOnly) {
        return process.canStart(_arguments(searchOnly))
    }

    function _arguments(searchOnly) {
        return [searchOnly ? "kivo_kcm_search" : "kivo_kcm_startmenu"]
    }

    readonly property Vivode.Process process: Vivode.Process {
        name: "marel-systemsettings"
    }

    readonly property Vivode.MenuSettings settings: Vivode.MenuSettings {
        id: settings
        autoRefresh: true

        Component.onCompleted: {
            load()
            facade.visibleTabs = tabs
            facade.startTabId = defaultTab
            facade.animationActive = enableAnimation
            facade.showTooltips = showTooltips
            facade.enableSortCategoriesAlphabatically = enableSortCategoriesAlphabatically
            facade.enableSortAppsAlphabatically = enableSortAppsAlphabatically
            facade.viewMode = appsMode
            facade.loaded()
        }

        onTabsChanged: {
            load()
            facade.visibleTabs = tabs
        }
        onDefaultTabChanged: {
            load()
            facade.startTabId = defaultTab
        }
        onEnableAnimationChanged: facade.animationActive = enableAnimation
        onShowTooltipsChanged: facade.showTooltips = showTooltips
        onEnableSortCategoriesAlphabaticallyChanged: facade.enableSortCategoriesAlphabatically = enableSortCategoriesAlphabatically
        onEnableSortAppsAlphabaticallyChanged: facade.enableSortAppsAlphabatically = enableSortAppsAlphabatically
        onAppsModeChanged: facade.viewMode = appsMode
    }
}
