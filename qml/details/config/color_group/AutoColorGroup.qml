// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/utils" as KsmUtils

// Every colour derived from the desktop theme's menu colour. The named groups
// override some of them; the rest follow the group's own values.
QtObject {
    readonly property color desiredFocus: Qt.rgba(0.109, 0.686, 0.99, 0.8)
    readonly property color desiredIconLightTheme: Qt.rgba(0.31, 0.31, 0.31, 1)
    readonly property color desiredIconDarkTheme: Qt.rgba(0.8, 0.8, 0.8, 1)
    readonly property color desiredToolTipBackground: Qt.rgba(0.807, 0.921, 0.97, 1)
    readonly property color desiredToolTipBorders: "gray"

    property color pageBackground: KivoTheme.menuColor
    property color alternatePageBackground: KsmUtils.ColorUtils.linearInterpolation(pageBackground, text, 0.05)
    property color headerBackground: alternatePageBackground
    property color toolTipBackground: KsmUtils.ColorUtils.balancer(focus, 1.2)
    property color text: KsmUtils.ColorUtils.contrastColor(pageBackground)
    property color toolTipText: KsmUtils.ColorUtils.withAlpha(KsmUtils.ColorUtils.contrastColor(toolTipBackground), 0.85)
    property color focus: KsmUtils.ColorUtils.contrastColor(pageBackground)
    property color defocus: KsmUtils.ColorUtils.withAlpha(focus, 0.4)
    property color hover: text
    property color separator: KsmUtils.ColorUtils.withAlpha(text, 0.25)
    property color windowBorders: KsmUtils.ColorUtils.linearInterpolation(KsmUtils.ColorUtils.contrastColor(text), text, 0.25)
    property color toolTipBorders: KsmUtils.ColorUtils.contrastColorSwitch(toolTipBackground, Qt.rgba(0.8, 0.8, 0.8, 1), Qt.rgba(0.31, 0.31, 0.31, 1))

    // Colours for symbolic icons and text drawn over the given (blended) colour.
    function contrastColorIcon(color) {
        return KsmUtils.ColorUtils.contrastColor(color)
    }

    function contrastColorText(color) {
        return KsmUtils.ColorUtils.contrastColor(color)
    }
}
