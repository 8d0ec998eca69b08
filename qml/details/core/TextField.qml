// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import org.vuvovurure.private.startmenu 0.1 as Vivode
import "qrc:/details/config" as KsmConfig
import "qrc:/details/utils" as KsmUtils

// A text field with an optional icon and a context menu of its own.
T.TextField {
    id: field

    property alias icon: iconItem
    property real iconLeftMargin: KsmConfig.Theme.units.margin.v3
    property real iconRightMargin: KsmConfig.Theme.units.margin.v3
    // Whether the text is centred: the placeholder then hides while focused.
    readonly property bool centered: horizontalAlignment === TextInput.AlignHCenter
    property string clipboardText: ""
    // Made at the first opening, with the menu components it needs.
    property QtObject contextMenu: null

    implicitWidth: Math.max(200, placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight, placeholder.implicitHeight) + topPadding + bottomPadding

    padding: 6
    leftPadding: iconItem.visible ? iconItem.width + iconLeftMargin + iconRightMargin : padding
    selectByMouse: true
    font: KsmConfig.Theme.font.standard
    color: KsmConfig.Theme.color.text
    selectionColor: KsmConfig.Theme.color.focus
    selectedTextColor: KsmUtils.ColorUtils.contrastColor(selectionColor)
    verticalAlignment: TextInput.AlignVCenter

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    background: Rectangle {
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: field.activeFocus ? KsmConfig.Theme.color.focus : KsmConfig.Theme.color.text
        opacity: field.activeFocus ? 1 : 0.5
    }

    Icon {
        id: iconItem
        x: field.iconLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.7
        visible: source !== "" && source !== undefined && source !== null
    }

    Text {
        id: placeholder
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        text: field.placeholderText
        font: field.font
        color: KsmUtils.ColorUtils.withAlpha(KsmConfig.Theme.color.text, 0.7)
        horizontalAlignment: field.horizontalAlignment
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
        visible: !field.length && !field.preeditText && (!field.activeFocus || !field.centered)
    }

    function openContextMenu(x, y) {
        clipboardText = Clipboard.text()
        if (!contextMenu) {
            Vivode.ContextMenuLibraries.load()
            contextMenu = Qt.createComponent("TextFieldMenu.qml").createObject(field, { field: field })
        }
        contextMenu.open(x, y)
    }

    Keys.onMenuPressed: openContextMenu(0, height)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: field.openContextMenu(mouse.x, mouse.y)
    }
}
