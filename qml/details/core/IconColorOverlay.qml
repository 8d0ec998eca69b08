// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtGraphicalEffects 1.15
import "qrc:/details/config" as KsmConfig

// Recolours an icon: in targetColor, or, for a symbolic icon (a name ending in
// "-symbolic") when autoColorForSymbolic is set, in symbolicColor. Inactive
// while the colour is transparent: the icon then keeps its own colours. The
// software renderer draws no shader effects, so there the icon shows as it is.
ColorOverlay {
    property var iconSource
    property color targetColor: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text

    readonly property bool symbolic: autoColorForSymbolic && typeof iconSource === "string"
                                     && iconSource.endsWith("-symbolic")

    readonly property bool active: color.a > 0

    color: symbolic ? symbolicColor : targetColor
    visible: active && GraphicsInfo.api !== GraphicsInfo.Software
}
