// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.plasma.core 2.0 as PlasmaCore
import "qrc:/details/config" as KsmConfig

Item {
    id: root

    property alias svg: item.svg
    property alias elementId: item.elementId
    property color color: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text

    implicitWidth: item.naturalSize.width
    implicitHeight: item.naturalSize.height

    PlasmaCore.SvgItem {
        id: item
        anchors.fill: parent
        visible: !overlay.visible
    }

    IconColorOverlay {
        id: overlay
        anchors.fill: item
        source: item
        iconSource: root.elementId
        targetColor: root.color
        autoColorForSymbolic: root.autoColorForSymbolic
        symbolicColor: root.symbolicColor
    }
}
