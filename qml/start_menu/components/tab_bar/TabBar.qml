// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The vertical bar of the menu's sections, laid out from the bottom up.
FocusScope {
    id: root

    property alias model: bar.model
    property alias delegate: bar.delegate
    property alias currentIndex: bar.currentIndex
    property alias wheelHandler: bar.wheelHandler
    readonly property alias count: bar.count
    property bool canRequestAttention: true
    // The record of the current tab; it changes only with the tab's id.
    readonly property var currentTab: _currentTab
    property var _currentTab: null

    signal requestedAttention()

    function tryRequestAttention() {
        if (canRequestAttention) {
            requestedAttention()
        }
    }

    function getTabIndexByTabId(tabId) {
        for (let i = 0; i < count; ++i) {
            if (model.get(i).tabId === tabId) {
                return i
            }
        }
        throw new Error("can't find a visible tab with id: " + tabId)
    }

    function setTabById(tabId) {
        currentIndex = getTabIndexByTabId(tabId)
    }

    function _updateCurrentTab() {
        const tab = currentIndex >= 0 && currentIndex < count ? model.get(currentIndex) : null
        if ((tab ? tab.tabId : "") !== (_currentTab ? _currentTab.tabId : "")) {
            _currentTab = tab
        }
    }

    implicitWidth: 100

    onCurrentIndexChanged: _updateCurrentTab()
    onCountChanged: _updateCurrentTab()

    onCurrentTabChanged: {
        if (!visible) {
            return
        }
        if (activeFocus) {
            tryRequestAttention()
        } else {
            forceActiveFocus()
        }
    }

    onActiveFocusChanged: {
        // The focus can move with the current index, before the record follows it.
        _updateCurrentTab()
        if (activeFocus) {
            tryRequestAttention()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KsmConfig.Theme.color.alternatePageBackground
    }

    KsmCore.TabBar {
        id: bar
        anchors.fill: parent
        anchors.topMargin: KsmConfig.Theme.units.margin.v1
        anchors.bottomMargin: KsmConfig.Theme.units.margin.v1
        focus: true
        accessibleName: qsTr("Sections of the Start menu")
        orientation: ListView.Vertical
        verticalLayoutDirection: ListView.BottomToTop
    }
}
