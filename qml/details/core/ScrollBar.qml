// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig

// A thin handle that widens while the bar is in use.
T.ScrollBar {
    id: bar

    readonly property int narrowThickness: 2
    readonly property int wideThickness: 6
    readonly property real edgeDistance: KsmConfig.Theme.units.dpiScale(5)

    visible: size > 0 && size < 1 && policy !== T.ScrollBar.AlwaysOff && parent !== null
    Accessible.ignored: !visible
    implicitWidth: horizontal ? 200 : 16
    implicitHeight: horizontal ? 16 : 200

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // The handle keeps its distance from the far edge; the margins keep its ends free.
    topPadding: horizontal ? height - edgeDistance - handle.thickness : KsmConfig.Theme.units.margin.v3
    bottomPadding: horizontal ? edgeDistance : KsmConfig.Theme.units.margin.v3
    leftPadding: horizontal ? KsmConfig.Theme.units.margin.v3 : width - edgeDistance - handle.thickness
    rightPadding: horizontal ? KsmConfig.Theme.units.margin.v3 : edgeDistance

    background: MouseArea {
        implicitWidth: bar.horizontal ? 200 : 16
        implicitHeight: bar.horizontal ? 16 : 200
        hoverEnabled: bar.interactive
        // The middle button centres the handle on the pointer; the others pass on.
        acceptedButtons: Qt.MiddleButton
        onPressed: {
            const fraction = bar.horizontal ? mouse.x / width : mouse.y / height
            bar.position = Math.min(1 - bar.size, Math.max(0, fraction - bar.size / 2))
        }
    }

    contentItem: InteractiveRectangle {
        id: handle

        property bool wide: false
        property real thickness: wide ? bar.wideThickness : bar.narrowThickness

        implicitWidth: thickness
        implicitHeight: thickness
        radius: thickness / 2
        background.startOpacity: 0.2
        hovered: handleHover.hovered
        pressed: bar.pressed

        Behavior on thickness {
            NumberAnimation {
                duration: 200
            }
        }

        HoverHandler {
            id: handleHover
        }
    }

    onActiveChanged: {
        if (active) {
            narrowTimer.stop()
            handle.wide = true
        } else {
            narrowTimer.restart()
        }
    }

    Timer {
        id: narrowTimer
        interval: 1000
        onTriggered: handle.wide = false
    }
}
