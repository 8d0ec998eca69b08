// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

ColorTestCase {
    name: "ColorGroup"

    readonly property QtObject theme: KsmConfig.Theme

    function initTestCase() {
        ThemeFixture.recordMessages()
    }

    function init() {
        ThemeFixture.setMenuColor("#2b2e33")
        ThemeFixture.setScheme("User")
    }

    function test_namedGroup() {
        ThemeFixture.setScheme("MarelLight")
        const group = theme.color
        compareColor(group.pageBackground, Qt.rgba(1, 1, 1, 1), "page")
        compareColor(group.headerBackground, group.pageBackground, "header")
        compareColor(group.alternatePageBackground, Qt.tint("#f4f4f4", "transparent"), "alternate page")
        compareColor(group.focus, Qt.rgba(0.109, 0.686, 0.99, 0.8), "focus")
        // Dark-grey symbolic icons whatever the background.
        compareColor(group.contrastColorIcon("white"), Qt.rgba(0.31, 0.31, 0.31, 1), "icon on white")
        compareColor(group.contrastColorIcon("black"), Qt.rgba(0.31, 0.31, 0.31, 1), "icon on black")
        compareColor(group.contrastColorText("black"), group.text, "text on black")
    }

    function test_groupDefaultsFollowItsOwnPage() {
        ThemeFixture.setScheme("FinalDestination")
        // The menu colour is dark, the group's own page is light.
        compareColor(theme.color.text, Qt.rgba(0, 0, 0, 1), "text")
        compareColor(theme.color.focus, Qt.tint("#8b9b5c", "transparent"), "focus")
    }

    function test_missingGroupFallsBackOnce() {
        const message = "Failed to create color group component"
        const before = ThemeFixture.messageCount(message)
        ThemeFixture.setScheme("NoSuchScheme")
        compare(theme.color, theme.userColorGroup)
        compare(ThemeFixture.messageCount(message), before + 1)
        // Re-reading the same scheme is no change of it.
        ThemeFixture.setScheme("NoSuchScheme")
        compare(ThemeFixture.messageCount(message), before + 1)
    }

    function test_automaticColors_data() {
        return [
            { tag: "dark menu", menu: "#333333", text: Qt.rgba(1, 1, 1, 1) },
            { tag: "brightness just below the middle", menu: "#7d7d7d", text: Qt.rgba(1, 1, 1, 1) },
            { tag: "bright menu", menu: "#cccccc", text: Qt.rgba(0, 0, 0, 1) },
        ]
    }

    function test_automaticColors(data) {
        ThemeFixture.setMenuColor(data.menu)
        const group = theme.color
        compareColor(group.pageBackground, Qt.tint(data.menu, "transparent"), "page")
        compareColor(group.text, data.text, "text")
        compareColor(group.focus, data.text, "focus")
        compareColor(group.defocus, Qt.rgba(data.text.r, data.text.g, data.text.b, 0.4), "defocus")
    }
}
