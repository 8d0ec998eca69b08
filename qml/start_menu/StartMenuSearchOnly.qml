// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/core" as KsmCore
import "components/header" as KsmHeader

// The search-only menu: the search field, and the results below it.
BaseStartMenu {
    id: menu

    searchField: header.searchField

    header: KsmHeader.HeaderSearchOnly {
        id: header
        onSettingsClicked: menu.requestedSettings()
        Component.onCompleted: searchField.forceActiveFocus()
    }
}
