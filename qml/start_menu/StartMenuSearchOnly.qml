// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import "components/header" as KsmHeader
import "components/view/pages/search" as KsmSearch

// The search-only menu: the search field, and the results below it.
BaseStartMenu {
    id: menu

    searchField: header.searchField

    // Shows what a new menu shows: the search field with the focus over a new page.
    function resetPage() {
        searchField.forceActiveFocus()
        page.reset()
    }

    header: KsmHeader.HeaderSearchOnly {
        id: header
        settingsAvailable: menu.settingsAvailable
        onSettingsClicked: menu.requestedSettings()
        Component.onCompleted: searchField.forceActiveFocus()
    }

    Binding {
        target: header.searchField
        property: "downTarget"
        value: page.header
    }
    // The search page comes after the header; its header is first.
    Binding {
        target: header
        property: "tabTarget"
        value: page.header
    }

    Connections {
        target: header.searchField
        function onAccepted() { page.activateFirst() }
    }

    KsmSearch.Page {
        id: page
        anchors.fill: parent
        mainPageFixedWidth: KsmConfig.Theme.globalStates.windowSize === "wide" ? 400 : 448
        runnerModel: menu.runnerModel
        searchText: menu.searchField ? menu.searchField.text : ""
        onRequestedWideMode: menu.requestedWideMode()
        onRequestedNarrowMode: menu.requestedNarrowMode()
        onItemActivated: menu.itemActivated(model, index)
        onItemActionActivated: menu.itemActionActivated(model, index, id, argument)
        Component.onDestruction: {
            if (menu.searchField) {
                menu.searchField.text = ""
            }
        }

        Behavior on mainPageFixedWidth {
            NumberAnimation { duration: KsmConfig.Theme.units.duration.v2 }
        }
    }
}
