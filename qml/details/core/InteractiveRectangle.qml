// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

// A translucent highlight whose opacity tells hover, press and selection,
// with an optional focus border.
Item {
    id: root

    property MouseArea mouse: null
    property bool hovered: mouse ? mouse.containsMouse : false
    property bool pressed: mouse ? mouse.pressed : false
    property bool selected: false
    property real radius: KsmConfig.Theme.units.margin.v1
    property Item contentItem: null

    readonly property InteractiveRectangleBackground background: InteractiveRectangleBackground {
        highlightItem: highlight
    }
    readonly property InteractiveRectangleFocusBorders focusBorders: InteractiveRectangleFocusBorders {
        width: root.width
        height: root.height
    }

    onContentItemChanged: {
        if (contentItem) {
            contentItem.parent = root
            contentItem.anchors.fill = root
        }
    }

    Rectangle {
        id: highlight

        readonly property real stateOpacity: {
            const b = root.background
            if (root.selected) {
                return root.pressed ? b.selectedPressedOpacity
                                    : root.hovered ? b.selectedHoverOpacity : b.selectedOpacity
            }
            return root.pressed ? b.pressedOpacity : root.hovered ? b.hoverOpacity : 0
        }

        anchors.fill: parent
        radius: root.radius
        color: root.background.color
        opacity: root.background.startOpacity + stateOpacity

        Behavior on opacity {
            enabled: root.background.animatedOpacity && root.background.opacityAnimationDuration > 0
            NumberAnimation {
                duration: root.background.opacityAnimationDuration
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: root.focusBorders.width
        height: root.focusBorders.height
        radius: root.radius
        color: "transparent"
        border.color: root.focusBorders.color
        border.width: root.focusBorders.thickness
        visible: root.focusBorders.visible
    }
}
