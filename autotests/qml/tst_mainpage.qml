// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/start_menu/components/view/pages" as KsmPages

// A main page says what its empty list lacks, and only while it is empty.
TestCase {
    id: testCase
    name: "MainPage"
    width: 348
    height: 400
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        KsmPages.MainPage {
            width: 348
            height: 400
            model: ListModel {}
        }
    }

    function test_emptyText_data() {
        return [
            { tag: "with a text", emptyText: "No favorites yet.", shown: true },
            { tag: "without a text", emptyText: "", shown: false },
        ]
    }

    function test_emptyText(data) {
        const page = createTemporaryObject(pageComponent, testCase, { emptyText: data.emptyText })
        const label = findChild(page, "emptyText")
        verify(label)
        compare(label.visible, data.shown)
        page.model.append({ display: "Writer", decoration: "" })
        tryCompare(page.listView, "count", 1)
        tryCompare(label, "visible", false)
        page.model.clear()
        tryCompare(label, "visible", data.shown)
    }
}
