// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import "components/header" as KsmHeader
import "components/tab_bar" as KsmTabBar
import "components/view/pages/search" as KsmSearch
import "components/view/pages/tabs" as KsmTabs

// The full menu: the header, the tab bar and the pages of the tabs.
BaseStartMenu {
    id: menu

    property var modelProvider: null
    property string viewMode
    property bool sortAppsAlphabetically: false
    property bool sortCategoriesAlphabetically: false
    property var user: ({ iconPath: "", loginName: "" })
    property var visibleTabs: []
    readonly property alias tabBar: tabBar
    readonly property Item currentPage: stack.currentItem

    // The start tab becomes current before the tab bar may ask for pages: else the
    // first build makes the page of the tab current before and slides it away.
    function setStartTab(tabId) {
        tabBar.setTabById(tabId)
        tabBar.canRequestAttention = true
        selectTab(tabId)
    }

    // Shows what a new menu shows: the start tab at once, its list at the top, an empty second column.
    function resetTo(startTabId) {
        const page = stack.currentItem
        if (page && page.objectName === "tabsPage") {
            if (!tabBar.currentTab || tabBar.currentTab.tabId !== startTabId) {
                page.mainStackView.clear(T.StackView.Immediate)
            }
            page.reset()
        }
        setStartTab(startTabId)
    }

    // What a new menu shows with a search text: the start tab current in the tab bar and the
    // search page with the text searched anew. The start tab's page is not built on the way: the
    // search page would replace it while its list is still being made.
    function resetToSearch(startTabId, text) {
        tabBar.setTabById(startTabId)
        tabBar.canRequestAttention = true
        searchField.text = ""
        searchField.text = text
        searchField.forceActiveFocus()
    }

    function setCurrentTab(tabId) {
        if (!pageAreaBusy) {
            selectTab(tabId)
        }
    }

    // Shows the tab's page through the tab bar's attention, also when the tab is current already.
    function selectTab(tabId) {
        tabBar.setTabById(tabId)
        if (tabBar.activeFocus) {
            tabBar.tryRequestAttention()
        } else {
            tabBar.forceActiveFocus()
        }
    }

    readonly property bool pageAreaBusy: stack.busy || (!!stack.currentItem && stack.currentItem.busy)
    // The main column to go to from the tab bar, when it has rows to go to.
    readonly property Item mainColumnTarget: !mainColumnPending && mainColumnList && mainColumnList.count > 0
                                             ? mainColumnList : null
    readonly property Item mainColumnList: {
        const page = stack.currentItem
        return page && page.objectName === "tabsPage" && page.mainPage ? page.mainPage.listView || null : null
    }
    // The main column is still on its way: a page slides in or its model loads.
    readonly property bool mainColumnPending: {
        const page = stack.currentItem
        if (stack.busy || !page || page.objectName !== "tabsPage") {
            return stack.busy
        }
        return page.busy || !page.mainPage || (!!page.mainPage.model && !!page.mainPage.model.updateThreadWorking)
    }
    // Right or Enter pressed while the main column was on its way, or still
    // empty while its model loads: it is entered once it has rows, unless the
    // tab bar lost the focus or moved to another tab before.
    property bool _enterMainColumn: false

    onMainColumnTargetChanged: {
        if (_enterMainColumn && mainColumnTarget && tabBar.activeFocus) {
            _enterMainColumn = false
            mainColumnTarget.enter()
        }
    }

    searchField: header.searchField
    inputActive: !pageAreaBusy

    onVisibleTabsChanged: tabsModel.setVisibleTabs(visibleTabs)
    // The tabs are there before init() selects the start tab, so that the focus
    // lands on it alone and passes through no other tab.
    Component.onCompleted: tabsModel.setVisibleTabs(visibleTabs)

    // The view mode and the sort flags are followed while the menu runs: the
    // page of a tab that depends on them is built anew, once the bindings of
    // a change have settled.
    onViewModeChanged: Qt.callLater(rebuildViewModePage)
    onSortAppsAlphabeticallyChanged: Qt.callLater(rebuildViewModePage)
    onSortCategoriesAlphabeticallyChanged: Qt.callLater(rebuildViewModePage)

    function rebuildViewModePage() {
        const page = stack.currentItem
        const tab = tabBar.currentTab
        if (!page || page.objectName !== "tabsPage" || !tab || !tab.multiView || !page.mainPage
                || page.mainPage.tabId !== tab.tabId) {
            return
        }
        const hadFocus = page.mainStackView.activeFocus
        page.mainStackView.clear(T.StackView.Immediate)
        page.replaceTabPage(tab, viewMode)
        if (hadFocus) {
            tabBar.forceActiveFocus()
        }
    }

    header: KsmHeader.Header {
        id: header
        iconPath: menu.user.iconPath
        loginName: menu.user.loginName
        sessionCurrent: !!tabBar.currentTab && tabBar.currentTab.tabId === "session"
        tabBarFocused: tabBar.activeFocus
        settingsAvailable: menu.settingsAvailable
        onAvatarClicked: menu.setCurrentTab("session")
        onSettingsClicked: menu.requestedSettings()
    }

    Binding {
        target: header.searchField
        property: "downTarget"
        value: !stack.busy && stack.currentItem ? stack.currentItem.header : null
    }
    // The next control would be the tab bar, which leaves the search page.
    Binding {
        target: header.searchField
        property: "tabTarget"
        value: header.searchField.downTarget
    }

    Connections {
        target: header.searchField

        function onActiveFocusChanged() {
            if (header.searchField.activeFocus && stack.currentItem && stack.currentItem.objectName !== "searchPage") {
                stack.replace(null, searchPage, {}, T.StackView.Immediate)
            }
        }
        function onTextChanged() {
            if (header.searchField.length > 0 && !header.searchField.activeFocus) {
                header.searchField.forceActiveFocus()
            }
        }
        function onAccepted() {
            const page = stack.currentItem
            if (page && page.objectName === "searchPage") {
                page.activateFirst()
            } else if (!stack.busy && page && page.state !== "empty" && page.mainPage && page.mainPage.listView) {
                page.mainPage.listView.enter()
            }
        }
    }

    KsmTabBar.TabsModel {
        id: tabsModel
    }

    KsmTabBar.TabBar {
        id: tabBar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: implicitWidth
        canRequestAttention: false
        activeFocusOnTab: true
        model: tabsModel
        wheelHandler: wheel
        delegate: KsmTabBar.TabButton {
            tabBar: tabBar
            pageAreaBusy: menu.pageAreaBusy
        }

        onRequestedAttention: {
            if (stack.currentItem && stack.currentItem.objectName === "searchPage" && currentTab) {
                stack.replace(null, tabsPage, {}, T.StackView.Immediate)
            }
            if (stack.currentItem && stack.currentItem.objectName === "tabsPage" && currentTab) {
                stack.currentItem.replaceTabPage(currentTab, menu.viewMode)
            }
        }

        Keys.onPressed: {
            const forward = event.key === (LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right)
            if (!forward && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) {
                return
            }
            if (menu.mainColumnTarget) {
                menu.mainColumnTarget.enter()
            } else if (menu.mainColumnList) {
                // Typed ahead of the page or of its rows: not lost.
                menu._enterMainColumn = true
            }
            event.accepted = !!menu.mainColumnList
        }
        onCurrentTabChanged: menu._enterMainColumn = false
        onActiveFocusChanged: {
            if (!activeFocus) {
                menu._enterMainColumn = false
            }
        }
    }

    KsmCore.VerticalSeparator {
        id: tabSeparator
        anchors.left: tabBar.right
    }

    KsmCore.StackView {
        id: stack
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: tabSeparator.right
        anchors.right: parent.right
        initialItem: tabsPage

        // Left from the main column goes back to the tab bar.
        Keys.onPressed: {
            const back = event.key === (LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left)
            if (back && stack.currentItem && stack.currentItem.objectName === "tabsPage") {
                tabBar.forceActiveFocus()
                event.accepted = true
            }
        }
    }

    Component {
        id: tabsPage
        KsmTabs.Page {
            objectName: "tabsPage"
            modelProvider: menu.modelProvider
            mainPageFixedWidth: 348
            sortAppsAlphabetically: menu.sortAppsAlphabetically
            sortCategoriesAlphabetically: menu.sortCategoriesAlphabetically
            onRequestedWideMode: menu.requestedWideMode()
            onRequestedNarrowMode: menu.requestedNarrowMode()
            onItemActivated: menu.itemActivated(model, index)
            onItemActionActivated: menu.itemActionActivated(model, index, id, argument)
            onMainPageCleared: tabBar.forceActiveFocus()
        }
    }

    Component {
        id: searchPage
        KsmSearch.Page {
            mainPageFixedWidth: 348
            runnerModel: menu.runnerModel
            searchText: menu.searchField ? menu.searchField.text : ""
            // Back from the page to the field, as Tab came: the tab bar would close the search.
            backTabTarget: menu.searchField
            onRequestedWideMode: menu.requestedWideMode()
            onRequestedNarrowMode: menu.requestedNarrowMode()
            onItemActivated: menu.itemActivated(model, index)
            onItemActionActivated: menu.itemActionActivated(model, index, id, argument)
            Component.onDestruction: {
                if (menu.searchField) {
                    menu.searchField.text = ""
                }
            }
        }
    }

    // Turns the tabs with the wheel over the tab bar and the header beside it.
    Item {
        x: tabBar.x
        y: -menu.header.height
        width: tabBar.width
        height: menu.height

        WheelHandler {
            id: wheel
            enabled: !stack.busy
            target: null
        }
    }
}
