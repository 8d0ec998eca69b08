// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/start_menu/components/view/pages/search" as KsmSearch

// The search page's category bar and placeholder texts, over a stand-in of the
// search model.
TestCase {
    id: testCase
    name: "SearchPage"
    width: 800
    height: 550

    Component {
        id: barComponent
        KsmSearch.Rubricator {
            width: 800
        }
    }

    Component {
        id: pageComponent
        KsmSearch.Page {
            width: 800
            height: 550
            runnerModel: ListModel {
                property string queryString
                property string filterByCategory
                property var categories: []
                property bool querying: false
            }
        }
    }

    function entryNames(bar) {
        const names = []
        for (let i = 0; i < bar.listView.count; ++i) {
            names.push(bar.listView.model.get(i).name)
        }
        return names
    }

    function test_entries_data() {
        return [
            { tag: "in the bar's order", categories: ["Help", "Image", "Applications"],
              names: ["All", "Applications", "Images", "Help"] },
            { tag: "unknown categories get no entry", categories: ["Spreadsheet", "Document"],
              names: ["All", "Documents"] },
            { tag: "settings are Parameters", categories: ["Settings", "Folder"],
              names: ["All", "Parameters", "Folders"] },
        ]
    }

    function test_entries(data) {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.categories = data.categories
        compare(entryNames(bar), data.names)
    }

    function test_laterResults() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.categories = ["Document", "Help"]
        // No categories (results on their way) leave the bar as it is.
        bar.categories = []
        compare(entryNames(bar), ["All", "Documents", "Help"])
        bar.categories = ["Audio", "Document"]
        compare(entryNames(bar), ["All", "Documents", "Audio"])
    }

    function test_selectionFilters() {
        const page = createTemporaryObject(pageComponent, testCase)
        page.searchText = "notes"
        page.runnerModel.categories = ["Document", "Image"]
        const bar = page.header
        compare(bar.count, 3)
        bar.listView.currentIndex = 2
        compare(page.runnerModel.filterByCategory, "Image")
        compare(page.mainPage.section.property, "")
        bar.listView.currentIndex = 0
        compare(page.runnerModel.filterByCategory, "")
        compare(page.mainPage.section.property, "section")
    }

    function test_placeholder() {
        const page = createTemporaryObject(pageComponent, testCase)
        const placeholder = findChild(page, "searchPlaceholder")
        compare(page.state, "empty")
        compare(placeholder.text, "Enter the text to search for programs, documents, and files.")
        page.searchText = "xyzzy"
        compare(page.runnerModel.queryString, "xyzzy")
        compare(placeholder.text, "Nothing was found for the query \"xyzzy\", try again.")
    }
}
