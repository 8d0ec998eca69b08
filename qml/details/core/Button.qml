// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig
import "qrc:/details/utils" as KsmUtils

// An icon button with the menu's highlight; Tab focuses it, Enter or Return presses it.
T.Button {
    id: button

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    property bool keyPressed: false
    readonly property ToolTip toolTip: ToolTip {
        parent: button
        text: button.text
        preferredVisibile: button.hovered && text.length > 0
    }

    focusPolicy: Qt.TabFocus
    // The text is a sentence for the tooltip; the name is set where it is used.
    Accessible.description: text
    hoverEnabled: true

    background: InteractiveRectangle {
        id: highlight
        hovered: button.hovered
        pressed: button.pressed || button.keyPressed
        focusBorders.visible: button.activeFocus
    }

    contentItem: Item {
        implicitWidth: icon.implicitWidth
        implicitHeight: icon.implicitHeight

        Icon {
            id: icon
            anchors.centerIn: parent
            width: button.icon.width
            height: button.icon.height
            implicitWidth: button.icon.width
            implicitHeight: button.icon.height
            source: button.icon.name
            color: button.icon.color
            symbolicColor: KsmConfig.Theme.color.contrastColorIcon(
                               KsmUtils.ColorUtils.blendColors(highlight.background.color, highlight.background.opacity,
                                                               KsmConfig.Theme.color.pageBackground))
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            keyPressed = true
            event.accepted = true
        }
    }

    Keys.onReleased: {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && keyPressed && !event.isAutoRepeat) {
            keyPressed = false
            clicked()
            event.accepted = true
        }
    }

    onActiveFocusChanged: {
        if (!activeFocus) {
            keyPressed = false
        }
    }
}
