// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import "../.." as KsmView
import ".." as KsmPages

// The tabs page: the current tab's list in the main column and the children
// of its selected category in the second column.
KsmCore.Page {
    id: page

    property var modelProvider: null
    property real mainPageFixedWidth: 348
    property bool sortAppsAlphabetically: false
    property bool sortCategoriesAlphabetically: false
    readonly property alias mainStackView: mainStack
    readonly property Item mainPage: mainStack.currentItem
    readonly property bool busy: mainStack.busy

    signal requestedWideMode()
    signal requestedNarrowMode()
    signal itemActivated(var model, int index)
    signal itemActionActivated(var model, int index, string id, var argument)
    signal mainPageCleared()

    // The row whose children the second column shows.
    property var _contentSource: null

    function viewModeProperties(viewMode) {
        const properties = {
            treeMode: viewMode === "tree",
            sortBy: viewMode === "tree" ? (sortCategoriesAlphabetically ? "display" : "")
                                        : viewMode === "cats" ? "category" : "display",
            sortAppsAlphabetically: sortAppsAlphabetically,
            sortCatsAlphabetically: sortCategoriesAlphabetically,
        }
        return properties
    }

    function replaceTabPage(tab, viewMode) {
        const current = mainStack.currentItem
        if (current && current.tabId === tab.tabId) {
            return
        }
        const operation = mainStack.busy || !current ? T.StackView.Immediate
                        : current.position > tab.position ? T.StackView.PopTransition : T.StackView.PushTransition
        clearContent()
        const pageProperties = { tabId: tab.tabId, position: tab.position, emptyText: tab.emptyText || "",
                                 listName: tab.text }
        if (!modelProvider.has(tab.tabId)) {
            // The tab's model is not part of the menu yet.
            mainStack.replace(null, emptyPage, pageProperties, operation)
            return
        }
        let properties = JSON.parse(tab.modelProperties || "{}")
        if (tab.multiView) {
            properties = Object.assign(viewModeProperties(viewMode), properties)
        }
        Object.assign(pageProperties, {
            viewMode: viewMode,
            multiView: tab.multiView,
            model: modelProvider.reuse(tab.tabId, properties),
            pressToBottom: tab.pressToBottom,
            separatorIndex: tab.separatorIndex.length > 0 ? tab.separatorIndex.split(",").map(Number) : [],
        })
        mainStack.replace(null, tab.customPage.length > 0 ? tab.customPage : mainPageComponent, pageProperties,
                          operation)
    }

    // Back to what a new page shows: no second column, the main list at its top without a current row.
    function reset() {
        clearContent()
        const main = mainStack.currentItem
        if (main && main.listView) {
            main.listView.currentIndex = -1
            main.listView.activated = false
            main.listView.positionViewAtBeginning()
        }
    }

    function clearContent() {
        _contentSource = null
        contentStack.clear(T.StackView.Immediate)
    }

    function showContent(row) {
        const current = mainStack.currentItem
        if (_contentSource && _contentSource.model === current.model && _contentSource.index === row.index) {
            return
        }
        _contentSource = { model: current.model, index: row.index }
        const children = row.children || []
        if (children.length === 0) {
            if (!(contentStack.currentItem && contentStack.currentItem.empty)) {
                contentStack.replace(null, emptyPage, {}, T.StackView.Immediate)
            }
            return
        }
        const model = modelProvider.create(current.tabId, {
            entries: children,
            sortBy: sortAppsAlphabetically ? "display" : "",
            sortAppsAlphabetically: sortAppsAlphabetically,
            sortCatsAlphabetically: sortCategoriesAlphabetically,
        })
        contentStack.replace(null, contentPageComponent, { model: model, listName: row.display || "" },
                             T.StackView.Immediate)
    }

    function focusContent() {
        const content = contentStack.currentItem
        if (content && content.listView && content.listView.count > 0) {
            content.listView.enter()
        }
    }

    function focusMain() {
        const main = mainStack.currentItem
        if (main && main.listView) {
            main.listView.enter()
        }
    }

    Component.onDestruction: requestedNarrowMode()

    KsmCore.StackView {
        id: mainStack
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: page.mainPageFixedWidth

        onCurrentItemChanged: {
            if (!currentItem) {
                page.clearContent()
            }
        }
    }

    KsmCore.VerticalSeparator {
        id: separator
        anchors.left: mainStack.right
        visible: false
    }

    KsmCore.StackView {
        id: contentStack
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: separator.right
        anchors.right: parent.right

        onCurrentItemChanged: {
            if (!currentItem) {
                page.requestedNarrowMode()
            } else if (!currentItem.empty && currentItem.listView.count > 0) {
                page.requestedWideMode()
            }
        }
    }

    onRequestedWideMode: separator.visible = true
    onRequestedNarrowMode: separator.visible = false

    Component {
        id: emptyPage
        KsmCore.Page {
            readonly property bool empty: true
            property string tabId
            property string position
            property string emptyText
            property string listName
        }
    }

    Component {
        id: mainPageComponent
        KsmPages.MainPage {}
    }

    Component {
        id: contentPageComponent
        KsmPages.ContentPage {
            readonly property bool empty: false
            onItemSelectedWithMouse: page.selectWithMouse(view)
            onItemActivated: page.itemActivated(model, index)
            onItemActionActivated: page.itemActionActivated(model, index, id, argument)
        }
    }

    function selectWithMouse(view) {
        view.forceActiveFocus()
    }

    // Right goes to the second column and Left back; Left from the main column passes on.
    Keys.onPressed: {
        const mirrored = LayoutMirroring.enabled
        const forward = event.key === (mirrored ? Qt.Key_Left : Qt.Key_Right)
        const back = event.key === (mirrored ? Qt.Key_Right : Qt.Key_Left)
        const content = contentStack.currentItem
        const main = mainStack.currentItem
        if (back && content && content.listView && content.listView.activeFocus) {
            focusMain()
            event.accepted = true
        } else if (forward && main && main.listView && main.listView.activeFocus) {
            focusContent()
            event.accepted = true
        }
    }

    // The main column's page, whichever component made it.
    Connections {
        target: mainStack.currentItem && mainStack.currentItem.itemActivated ? mainStack.currentItem : null
        ignoreUnknownSignals: true

        function onItemActivated(model, index, state) {
            if (state === "category") {
                page.focusContent()
            } else {
                page.itemActivated(model, index)
            }
        }
        function onItemActionActivated(model, index, id, argument) {
            page.itemActionActivated(model, index, id, argument)
        }
        function onItemRequestedContent(row) {
            page.showContent(row)
        }
        function onItemSelectedWithMouse(model, view) {
            page.selectWithMouse(view)
        }
        function onCleared() {
            page.mainPageCleared()
        }
    }
}
