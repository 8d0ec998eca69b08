// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.plasma.core 2.0 as PlasmaCore
import "qrc:/details/config" as KsmConfig

Item {
    id: root

    property alias source: icon.source
    property color color: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text
    readonly property alias valid: icon.valid

    implicitWidth: KsmConfig.Theme.units.iconSize.v1
    implicitHeight: implicitWidth

    PlasmaCore.IconItem {
        id: icon
        anchors.fill: parent
        usesPlasmaTheme: false
        visible: !overlay.visible
    }

    IconColorOverlay {
        id: overlay
        anchors.fill: icon
        source: icon
        iconSource: root.source
        targetColor: root.color
        autoColorForSymbolic: root.autoColorForSymbolic
        symbolicColor: root.symbolicColor
    }
}
