// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

// The search-only menu's header: the search field with the settings button at its end.
Rectangle {
    id: header

    readonly property alias searchField: field
    // Where Tab goes from the settings button, the field's last control, while it is visible.
    property Item tabTarget: null

    property bool settingsAvailable: true

    signal settingsClicked()

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    color: KsmConfig.Theme.color.headerBackground
    implicitHeight: field.implicitHeight + 2 * KsmConfig.Theme.units.margin.v5

    SearchField {
        id: field
        anchors.fill: parent
        anchors.margins: KsmConfig.Theme.units.margin.v5
        rightPadding: settings.width

        SettingsButton {
            id: settings
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Search settings in the Start menu...")
            Accessible.name: qsTr("Search settings")
            enabled: header.settingsAvailable
            onClicked: header.settingsClicked()
            Keys.onTabPressed: field.moveFocusTo(header.tabTarget, event)
        }
    }
}
