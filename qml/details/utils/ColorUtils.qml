// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick 2.15
import org.kde.kirigami 2.12 as Kirigami

// Colour arithmetic of the interface; channels are reals from 0 to 1.
QtObject {
    function withAlpha(color, alpha) {
        const c = asColor(color)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // Perceived brightness (ITU-R BT.601 weights).
    function scheme(color) {
        const c = asColor(color)
        return (299 * c.r + 587 * c.g + 114 * c.b) / 1000 > 0.5 ? "light" : "dark"
    }

    function contrastColorSwitch(color, dark, light) {
        return scheme(color) === "light" ? dark : light
    }

    function contrastColor(color) {
        return contrastColorSwitch(color, Qt.rgba(0, 0, 0, 1), Qt.rgba(1, 1, 1, 1))
    }

    function lighter(color, factor) {
        return Qt.lighter(color, factor)
    }

    function darker(color, factor) {
        return Qt.darker(color, factor)
    }

    // Moves a colour away from its own brightness: dark ones get lighter.
    function balancer(color, factor) {
        return scheme(color) === "dark" ? lighter(color, factor) : darker(color, factor)
    }

    // The opaque colour that an element of that colour and opacity shows over the background.
    function blendColors(elementColor, elementOpacity, backgroundColor) {
        const element = asColor(elementColor)
        const background = asColor(backgroundColor)
        const alpha = element.a * elementOpacity
        return Qt.rgba(element.r * alpha + background.r * (1 - alpha),
                       element.g * alpha + background.g * (1 - alpha),
                       element.b * alpha + background.b * (1 - alpha), 1)
    }

    function linearInterpolation(color1, color2, coef) {
        return Kirigami.ColorUtils.linearInterpolation(color1, color2, coef)
    }

    // Colour names ("red", "#80ff0000") become colour values; a name without alpha is opaque.
    function asColor(color) {
        return Qt.tint(color, "transparent")
    }
}
