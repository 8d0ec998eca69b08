// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import org.vuvovurure.private.startmenu.controls 0.1 as KsmControls
import "qrc:/details/config" as KsmConfig

// An element of an image of the Plasma theme, recoloured like an icon. Drawn only while
// visible, and again whenever the theme repaints the SVG.
Item {
    id: root

    property KsmControls.ThemeSvg svg: null
    property string elementId
    property color color: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text

    implicitWidth: svg ? svg.elementSize(elementId).width : 0
    implicitHeight: svg ? svg.elementSize(elementId).height : 0

    IconColorOverlay {
        id: overlay
        anchors.fill: parent
        property int _generation: 0
        source: root.svg && root.visible && width > 0 && height > 0 && _generation >= 0
                ? root.svg.image(Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio),
                                 root.elementId)
                : ""
        iconSource: root.elementId
        targetColor: root.color
        autoColorForSymbolic: root.autoColorForSymbolic
        symbolicColor: root.symbolicColor

        Connections {
            target: root.svg
            function onRepaintNeeded() { ++overlay._generation }
        }
    }
}
