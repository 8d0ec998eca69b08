// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick 2.15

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

    // Kirigami's interpolation, in HSV, without loading Kirigami with the menu.
    function linearInterpolation(color1, color2, coef) {
        const one = asColor(color1)
        const two = asColor(color2)
        if (one.a === 0 && one.r === 0 && one.g === 0 && one.b === 0) {
            return Qt.rgba(two.r, two.g, two.b, two.a * coef)
        }
        if (two.a === 0 && two.r === 0 && two.g === 0 && two.b === 0) {
            return Qt.rgba(one.r, one.g, one.b, one.a * (1 - coef))
        }
        // In QColor's whole-number channels (hue in degrees, -1 without a hue), as Kirigami does.
        const channels = c => [c.hsvHue < 0 ? -1 : Math.floor(Math.round(c.hsvHue * 36000) / 100),
                               Math.round(c.hsvSaturation * 65535) >> 8, Math.round(c.hsvValue * 65535) >> 8,
                               Math.round(c.a * 65535) >> 8]
        const from = channels(one)
        const to = channels(two)
        const mix = i => Math.trunc(Math.min(255, Math.max(0, from[i] + (to[i] - from[i]) * coef)))
        const hue = Math.trunc((from[0] + (to[0] - from[0]) * coef) % 360)
        return Qt.hsva(hue < 0 ? -1 : hue / 360, mix(1) / 255, mix(2) / 255, mix(3) / 255)
    }

    // Colour names ("red", "#80ff0000") become colour values; a name without alpha is opaque.
    function asColor(color) {
        return Qt.tint(color, "transparent")
    }
}
