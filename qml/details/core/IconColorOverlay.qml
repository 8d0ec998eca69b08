// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu.controls 0.1 as KsmControls
import "qrc:/details/config" as KsmConfig

// Draws an icon recoloured: in targetColor, or, for a symbolic icon (a name
// ending in "-symbolic") when autoColorForSymbolic is set, in symbolicColor.
// While the colour is transparent the icon keeps its own colours. It draws
// the icon itself, without shader effects, so every renderer shows the colour.
KsmControls.ColoredIconItem {
    property var iconSource: source
    property color targetColor: "transparent"
    property bool autoColorForSymbolic: true
    property color symbolicColor: KsmConfig.Theme.color.text

    readonly property bool symbolic: autoColorForSymbolic && typeof iconSource === "string"
                                     && iconSource.endsWith("-symbolic")

    readonly property bool active: color.a > 0

    color: symbolic ? symbolicColor : targetColor
}
