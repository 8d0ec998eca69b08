// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.kirigami 2.12 as Kirigami
import "qrc:/details/utils" as KsmUtils

ColorTestCase {
    name: "ColorUtils"

    readonly property QtObject utils: KsmUtils.ColorUtils

    function test_scheme_data() {
        return [
            { tag: "white", color: "white", scheme: "light" },
            { tag: "black", color: "black", scheme: "dark" },
            { tag: "just above the middle", color: Qt.rgba(0.51, 0.51, 0.51, 1), scheme: "light" },
            { tag: "just below the middle", color: Qt.rgba(0.49, 0.49, 0.49, 1), scheme: "dark" },
            // Green weighs most, blue least.
            { tag: "pure green", color: Qt.rgba(0, 1, 0, 1), scheme: "light" },
            { tag: "pure blue", color: Qt.rgba(0, 0, 1, 1), scheme: "dark" },
            { tag: "name with alpha", color: "#20ffffff", scheme: "light" },
        ]
    }

    function test_scheme(data) {
        compare(utils.scheme(data.color), data.scheme)
        const contrast = utils.contrastColor(data.color)
        compareColor(contrast, data.scheme === "light" ? Qt.rgba(0, 0, 0, 1) : Qt.rgba(1, 1, 1, 1), "contrast")
        compare(utils.contrastColorSwitch(data.color, "on light", "on dark"),
                data.scheme === "light" ? "on light" : "on dark")
    }

    function test_blendColors() {
        // Alpha 0.8 at opacity 0.5: 40 % of the colour over white.
        compareColor(utils.blendColors(Qt.rgba(1, 0, 0, 0.8), 0.5, "white"), Qt.rgba(1, 0.6, 0.6, 1), "red over white")
        // A name without alpha counts as opaque.
        compareColor(utils.blendColors("blue", 0.25, "black"), Qt.rgba(0, 0, 0.25, 1), "blue over black")
        compareColor(utils.blendColors("blue", 0, "#336699"), Qt.rgba(0.2, 0.4, 0.6, 1), "invisible element")
    }

    function test_balancer() {
        const dark = Qt.rgba(0.2, 0.2, 0.2, 1)
        const light = Qt.rgba(0.8, 0.8, 0.8, 1)
        compareColor(utils.balancer(dark, 1.5), Qt.lighter(dark, 1.5), "dark gets lighter")
        compareColor(utils.balancer(light, 1.5), Qt.darker(light, 1.5), "light gets darker")
    }

    function test_withAlphaAndInterpolation() {
        compareColor(utils.withAlpha("#ff0000", 0.25), Qt.rgba(1, 0, 0, 0.25), "alpha")
        compareColor(utils.linearInterpolation("black", "white", 0.25), Qt.rgba(0.25, 0.25, 0.25, 1), "quarter way")
    }

    // The same colours as Kirigami's interpolation, which the menu no longer loads.
    function test_linearInterpolationAsKirigami_data() {
        return [
            { tag: "grey to grey", one: "#202020", two: "#e0e0e0", coef: 0.05 },
            { tag: "page to text", one: "#31363b", two: "#eff0f1", coef: 0.05 },
            { tag: "colour to grey", one: "#3daee9", two: "#232629", coef: 0.25 },
            { tag: "grey to colour", one: "#fcfcfc", two: "#da4453", coef: 0.6 },
            { tag: "hues", one: "#ff0000", two: "#0000ff", coef: 0.5 },
            { tag: "translucent", one: "#80ff8000", two: "#ff00ff80", coef: 0.3 },
            { tag: "from transparent", one: "transparent", two: "#3daee9", coef: 0.25 },
            { tag: "to transparent", one: "#3daee9", two: "transparent", coef: 0.25 },
        ]
    }

    function test_linearInterpolationAsKirigami(data) {
        compareColor(utils.linearInterpolation(data.one, data.two, data.coef),
                     Kirigami.ColorUtils.linearInterpolation(data.one, data.two, data.coef), data.tag)
    }
}
