// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The full menu's header: the user's picture and name, the settings button
// and the search field.
Rectangle {
    id: header

    property string iconPath
    property string loginName
    // Whether the sessions tab is current, and whether the tab bar has the focus.
    property bool sessionCurrent: false
    property bool tabBarFocused: false
    readonly property alias searchField: field
    readonly property alias settingsButton: settings

    signal avatarClicked()
    property bool settingsAvailable: true

    signal settingsClicked()

    color: KsmConfig.Theme.color.headerBackground
    implicitHeight: Math.max(88, layout.implicitHeight + 2 * KsmConfig.Theme.units.margin.v3)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 0
        anchors.rightMargin: KsmConfig.Theme.units.margin.v3
        anchors.topMargin: KsmConfig.Theme.units.margin.v3
        anchors.bottomMargin: KsmConfig.Theme.units.margin.v3
        spacing: KsmConfig.Theme.units.margin.v1

        Item {
            Layout.preferredWidth: 100
            Layout.fillHeight: true

            KsmCore.InteractiveRectangle {
                id: avatar
                anchors.centerIn: parent
                width: 72
                height: 72
                radius: width / 2
                mouse: avatarMouse
                Accessible.role: Accessible.Button
                Accessible.name: header.loginName

                KsmCore.Image {
                    anchors.centerIn: parent
                    width: 50
                    height: 50
                    radius: width / 2
                    source: header.iconPath
                    cache: false
                    fillMode: Image.PreserveAspectCrop
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 50 + 2 * 6
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 6
                    border.color: header.tabBarFocused ? KsmConfig.Theme.color.focus : KsmConfig.Theme.color.defocus
                    visible: header.sessionCurrent
                }

                KsmCore.InteractiveMouseArea {
                    id: avatarMouse
                    onClicked: header.avatarClicked()
                }

                KsmCore.ToolTip {
                    text: qsTr("Click to go to Session management and account settings")
                    preferredVisibile: avatarMouse.containsMouse
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: KsmConfig.Theme.units.margin.v1

            RowLayout {
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Layout.fillWidth: true
                Layout.fillHeight: true

                // The label hides at zero width, which a layout would never widen.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    KsmCore.Label {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        wrapMode: Text.NoWrap
                        font: KsmConfig.Theme.font.heading
                        text: header.loginName
                    }
                }

                SettingsButton {
                    id: settings
                    Layout.alignment: Qt.AlignBottom
                    text: qsTr("Detailed changes to the contents of the Start menu...")
                    Accessible.name: qsTr("Settings")
                    enabled: header.settingsAvailable
                    onClicked: header.settingsClicked()
                }
            }

            SearchField {
                id: field
                Layout.fillWidth: true
            }
        }
    }

    KsmCore.HorizontalSeparator {
        anchors.bottom: parent.bottom
    }
}
