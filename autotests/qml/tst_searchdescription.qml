// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/details/config" as KsmConfig
import "qrc:/start_menu/components/view/pages/search" as KsmSearch

// The details pane of a result: a value wraps onto up to three lines, a longer
// one shows on one line elided in the middle, whatever width the pane had before;
// the path's row has a copy button with a tooltip.
TestCase {
    id: testCase
    name: "SearchDescription"
    width: 600
    height: 300
    visible: true
    when: windowShown

    Component {
        id: descriptionComponent
        KsmSearch.SearchItemDescription {
            height: 300
        }
    }

    function initTestCase() {
        ThemeFixture.recordMessages()
    }

    function test_valueLines_data() {
        return [
            { tag: "short", width: 600, minLines: 1, maxLines: 1, wrap: Text.WrapAnywhere },
            { tag: "wrapped", width: 250, minLines: 2, maxLines: 3, wrap: Text.WrapAnywhere },
            { tag: "too long for three lines", width: 160, minLines: 1, maxLines: 1, wrap: Text.NoWrap },
        ]
    }

    function test_valueLines(data) {
        const path = "/home/user/Documents/reports/2024/quarterly-report-final.odt"
        const description = createTemporaryObject(descriptionComponent, testCase, {
            width: 120,
            fields: [{ role: "path", label: "Path", value: path }],
        })
        const value = findChild(description, "fieldValue")
        verify(value)
        // From a width at which the value did not fit into three lines.
        tryVerify(() => value.truncated)
        description.width = data.width
        tryCompare(value, "wrapMode", data.wrap)
        tryVerify(() => value.lineCount >= data.minLines && value.lineCount <= data.maxLines)
        compare(value.truncated, data.wrap === Text.NoWrap)
        compare(ThemeFixture.messagesContaining("Binding loop"), 0)
    }

    function test_copyButtonToolTip() {
        const description = createTemporaryObject(descriptionComponent, testCase, {
            width: 600,
            fields: [{ role: "path", label: "Path", value: "/home/user/notes.txt" }],
        })
        const button = findChild(description, "copyPathButton")
        verify(button)
        tryVerify(() => button.visible && button.width === 28)
        compare(button.Accessible.name, "Copy the path")
        compare(button.toolTip.text, "Copy the path")
        const settings = KsmConfig.Theme.globalSettings
        settings.showTooltips = false
        mouseMove(button, 14, 14)
        tryCompare(button, "hovered", true)
        verify(!button.toolTip.visible)
        settings.showTooltips = true
        tryCompare(button.toolTip, "visible", true)
        compare(button.toolTip.contentItem.text, "Copy the path")
        mouseMove(description, 5, 5)
        tryCompare(button.toolTip, "visible", false)
    }
}
