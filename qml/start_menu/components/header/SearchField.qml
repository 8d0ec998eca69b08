// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

KsmCore.TextField {
    // Where Down goes while it is visible: the header of the search page.
    // Tab goes there too, rather than to the tab bar, which leaves the search.
    property Item downTarget: null

    function _toDownTarget(event) {
        if (downTarget && downTarget.visible) {
            downTarget.forceActiveFocus()
        } else {
            event.accepted = false
        }
    }

    Keys.onDownPressed: _toDownTarget(event)
    Keys.onTabPressed: _toDownTarget(event)

    implicitHeight: Math.max(30, contentHeight + topPadding + bottomPadding)
    placeholderText: qsTr("Enter text to search")
    Accessible.name: qsTr("Search line")
    icon.source: "system-search-symbolic"
    icon.width: KsmConfig.Theme.units.iconSize.v1
    icon.height: KsmConfig.Theme.units.iconSize.v1
}
