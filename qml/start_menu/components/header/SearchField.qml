// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

KsmCore.TextField {
    // Where Down goes while it is visible: the header of the search page.
    property Item downTarget: null
    // Where Tab goes while it is visible, instead of the next control.
    property Item tabTarget: null

    // Gives the focus to target for the key event while target is visible; else the key passes on.
    function moveFocusTo(target, event) {
        if (target && target.visible) {
            target.forceActiveFocus(event.key === Qt.Key_Tab ? Qt.TabFocusReason : Qt.OtherFocusReason)
        } else {
            event.accepted = false
        }
    }

    Keys.onDownPressed: moveFocusTo(downTarget, event)
    Keys.onTabPressed: moveFocusTo(tabTarget, event)

    implicitHeight: Math.max(30, contentHeight + topPadding + bottomPadding)
    placeholderText: qsTr("Enter text to search")
    Accessible.name: qsTr("Search line")
    icon.source: "system-search-symbolic"
    icon.width: KsmConfig.Theme.units.iconSize.v1
    icon.height: KsmConfig.Theme.units.iconSize.v1
}
