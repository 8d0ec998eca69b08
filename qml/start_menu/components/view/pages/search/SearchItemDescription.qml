// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Layouts 1.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The details of the current result: label and value per field, and a
// button that copies the path.
Flickable {
    id: description

    property var fields: []
    readonly property int margin: KsmConfig.Theme.units.margin.v5

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    clip: true
    contentHeight: grid.height + 2 * margin
    boundsBehavior: Flickable.StopAtBounds

    GridLayout {
        id: grid
        x: description.margin
        // Lower than the area by more than the row spacing twice: centred.
        y: description.height - grid.height - 2 * description.margin > 2 * KsmConfig.Theme.units.margin.v2
           ? (description.height - grid.height) / 2 : description.margin
        width: description.width - 2 * description.margin
        columns: 3
        rowSpacing: KsmConfig.Theme.units.margin.v3
        columnSpacing: KsmConfig.Theme.units.margin.v2

        Repeater {
            model: description.fields.length * 3
            delegate: Loader {
                readonly property var field: description.fields[Math.floor(index / 3)]
                readonly property int column: index % 3
                Layout.fillWidth: column === 1
                Layout.alignment: Qt.AlignTop
                sourceComponent: column === 0 ? labelComponent : column === 1 ? valueComponent : copyComponent
            }
        }
    }

    Component {
        id: labelComponent
        KsmCore.Label {
            text: field.label + ":"
            font.bold: true
            font.pointSize: KsmConfig.Theme.font.smallest.pointSize
            wrapMode: Text.NoWrap
        }
    }

    Component {
        id: valueComponent
        KsmCore.Label {
            id: value
            objectName: "fieldValue"
            text: field.value
            font: KsmConfig.Theme.font.smallest
            maximumLineCount: 3
            // A value longer than three lines shows on one, elided in the middle: a path keeps
            // its file name. Measured apart, since the wrapping decides what the label holds.
            wrapMode: wrapped.truncated ? Text.NoWrap : Text.WrapAnywhere
            elide: wrapped.truncated ? Text.ElideMiddle : Text.ElideRight
            Text {
                id: wrapped
                visible: false
                width: value.width
                text: value.text
                font: value.font
                maximumLineCount: value.maximumLineCount
                wrapMode: Text.WrapAnywhere
                elide: Text.ElideRight
            }
            KsmCore.ToolTip {
                text: field.value
                visible: valueHover.containsMouse && value.truncated
            }
            MouseArea {
                id: valueHover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
            }
        }
    }

    Component {
        id: copyComponent
        Item {
            implicitWidth: 28
            implicitHeight: 28
            T.ToolButton {
                id: copyButton
                objectName: "copyPathButton"
                anchors.fill: parent
                visible: field.role === "path"
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                padding: 6
                display: T.AbstractButton.IconOnly
                text: qsTr("Copy the path")
                icon.name: "edit-copy-path-symbolic"
                Accessible.name: text
                readonly property KsmCore.ToolTip toolTip: KsmCore.ToolTip {
                    parent: copyButton
                    text: copyButton.text
                    preferredVisibile: copyButton.hovered
                }
                onClicked: Clipboard.setText(field.value)

                // The plain grey button with a dark icon that this pane has always shown.
                contentItem: KsmCore.Icon {
                    implicitWidth: 16
                    implicitHeight: 16
                    source: copyButton.icon.name
                    symbolicColor: "#26282a"
                }
                background: Rectangle {
                    opacity: copyButton.down ? 1.0 : 0.5
                    color: copyButton.down ? "#bdbdbd" : "#e0e0e0"
                }
            }
        }
    }
}
