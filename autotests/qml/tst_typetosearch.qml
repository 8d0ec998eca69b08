// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/start_menu" as KsmMenu

// Type-to-search: keys that nothing else took go to the search field, also
// those typed while a page still slides in.
TestCase {
    id: testCase
    name: "TypeToSearch"
    width: 400
    height: 300
    visible: true
    when: windowShown

    TextInput {
        id: field
    }

    Component {
        id: menuComponent
        KsmMenu.BaseStartMenu {
            anchors.fill: parent
            searchField: field
        }
    }

    function init() {
        field.text = ""
    }

    function test_typing_data() {
        return [
            { tag: "active: at once", active: true, keys: ["a", "b"], before: "ab", after: "ab" },
            { tag: "inactive: when active", active: false, keys: ["a", "b"], before: "", after: "ab" },
            { tag: "inactive: Backspace takes back what waits", active: false,
              keys: ["a", "b", Qt.Key_Backspace, "c"], before: "", after: "ac" },
            { tag: "control characters are no text", active: false, keys: ["a", Qt.Key_Escape], before: "",
              after: "a" },
        ]
    }

    function test_typing(data) {
        const menu = createTemporaryObject(menuComponent, testCase, { inputActive: data.active })
        menu.forceActiveFocus()
        for (const key of data.keys) {
            keyClick(key)
        }
        compare(field.text, data.before)
        menu.inputActive = true
        compare(field.text, data.after)
        // Nothing is typed twice.
        menu.inputActive = false
        menu.inputActive = true
        compare(field.text, data.after)
    }
}
