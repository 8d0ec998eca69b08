// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import org.kde.plasma.core 2.0 as PlasmaCore
import "qrc:/details/config" as KsmConfig

// An element of a Plasma SVG, recoloured like an icon.
Item {
    id: root

    property alias svg: item.svg
    property alias elementId: item.elementId
    property color color: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text

    implicitWidth: item.naturalSize.width
    implicitHeight: item.naturalSize.height

    // Only measures the element and follows the theme; the overlay draws it.
    PlasmaCore.SvgItem {
        id: item
        anchors.fill: parent
        visible: false
    }

    IconColorOverlay {
        id: overlay
        anchors.fill: parent
        // Drawn again whenever the theme repaints the SVG.
        property int _generation: 0
        source: item.svg && width > 0 && height > 0 && _generation >= 0
                ? item.svg.image(Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio),
                                 root.elementId)
                : ""
        iconSource: root.elementId
        targetColor: root.color
        autoColorForSymbolic: root.autoColorForSymbolic
        symbolicColor: root.symbolicColor

        Connections {
            target: item.svg
            function onRepaintNeeded() { ++overlay._generation }
        }
    }
}
