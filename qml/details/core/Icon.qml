// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

Item {
    id: root

    property alias source: overlay.source
    property color color: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text
    readonly property alias valid: overlay.valid

    implicitWidth: KsmConfig.Theme.units.iconSize.v1
    implicitHeight: implicitWidth

    IconColorOverlay {
        id: overlay
        anchors.fill: parent
        targetColor: root.color
        autoColorForSymbolic: root.autoColorForSymbolic
        symbolicColor: root.symbolicColor
    }
}
