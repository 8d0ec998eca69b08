// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import KivoTest 1.0
import "qrc:/start_menu/components/view/pages/search" as KsmSearch

// The search page's category bar, placeholder texts, Enter and the results of
// later batches, over a stand-in of the search model.
TestCase {
    id: testCase
    name: "SearchPage"
    width: 800
    height: 550
    visible: true
    when: windowShown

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
            runnerModel: ResultBatchModel {}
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
        const bar = page.header
        // Shown only while there is a text and the results have categories.
        page.runnerModel.categories = ["Document", "Image"]
        compare(bar.visible, false)
        page.searchText = "notes"
        compare(bar.visible, true)
        compare(bar.count, 3)
        bar.listView.currentIndex = 2
        compare(page.runnerModel.filterByCategory, "Image")
        compare(page.mainPage.section.property, "")
        bar.listView.currentIndex = 0
        compare(page.runnerModel.filterByCategory, "")
        compare(page.mainPage.section.property, "section")
        // A click picks the entry and gives the bar the focus.
        const images = bar.listView.itemAtIndex(2)
        mouseClick(images)
        compare(page.runnerModel.filterByCategory, "Image")
        verify(bar.listView.activeFocus)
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

    function names(prefix, count) {
        const list = []
        for (let i = 0; i < count; ++i) {
            list.push(prefix + " " + i)
        }
        return list
    }

    SignalSpy {
        id: activations
        signalName: "itemActivated"
    }

    function createPage() {
        const page = createTemporaryObject(pageComponent, testCase)
        activations.clear()
        activations.target = page
        return page
    }

    // A later batch of the same search keeps the current result and the scrolled
    // position; a result that moved takes the current row with it.
    function test_laterBatches() {
        const page = createPage()
        const model = page.runnerModel
        const list = page.mainPage.listView
        page.searchText = "application"
        model.setBatch(names("Application", 30))
        list.forceActiveFocus()
        list.currentIndex = 20
        list.positionViewAtIndex(20, ListView.Center)
        const contentY = list.contentY
        verify(contentY > 0)

        model.setBatch(names("Application", 32))
        compare(list.currentIndex, 20)
        compare(list.contentY, contentY)

        model.setBatch(["Another application"].concat(names("Application", 32)))
        compare(list.currentIndex, 21)
        compare(list.currentItem.title, "Application 20")

        // Gone: the current row stays where it was.
        model.setBatch(names("Application", 20).concat(names("Program", 10)))
        compare(list.currentIndex, 21)

        // Another text's results start at the top. Typing happens outside the list.
        page.header.listView.forceActiveFocus()
        compare(list.currentIndex, -1)
        page.searchText = "program"
        model.setBatch(names("Program", 30))
        tryCompare(list, "contentY", list.originY - list.topMargin)
    }

    function test_enter_data() {
        return [
            { tag: "results already there", before: "complete", after: "", activated: 1 },
            { tag: "complete results after the key", before: "", after: "complete", activated: 1 },
            { tag: "first batch after the key", before: "", after: "batch", activated: 1 },
            { tag: "nothing found", before: "", after: "nothing", activated: 0 },
            { tag: "typing on forgets the key", before: "", after: "type", activated: 0 },
        ]
    }

    // Enter acts on the first result of the text as typed, once its results are there.
    function test_enter(data) {
        const page = createPage()
        const model = page.runnerModel
        model.setBatch(["Fir"])
        model.querying = true
        page.searchText = "firew"
        if (data.before === "complete") {
            model.setBatch(["Firewall", "Fir"])
            model.querying = false
        }
        page.activateFirst()
        if (data.after === "complete") {
            // The first batch does not decide while more may come within a second.
            model.setBatch(["Fireworks"])
            compare(activations.count, 0)
            model.setBatch(["Firewall", "Fireworks"])
            model.querying = false
        } else if (data.after === "batch") {
            model.setBatch(["Firewall"])
            compare(activations.count, 0)
        } else if (data.after === "nothing") {
            model.setBatch([])
            model.querying = false
        } else if (data.after === "type") {
            page.searchText = "firewx"
            model.setBatch(["Firewx"])
            model.querying = false
        }
        tryCompare(activations, "count", data.activated, 3000)
        if (data.activated) {
            // Row 0 of the whole text's results.
            compare(activations.signalArguments[0][1], 0)
            compare(page.mainPage.listView.itemAtIndex(0).title, "Firewall")
        }
        model.querying = false
        compare(activations.count, data.activated)
    }

    // Many categories: the wheel steps through the bar by the average entry
    // width, and the arrows over its ends move the current entry.
    function test_scrolling() {
        const bar = createTemporaryObject(barComponent, testCase, { width: 260 })
        bar.categories = ["Applications", "Settings", "Folder", "Document", "Archive", "Image", "Audio", "Video",
                          "Help"]
        const list = bar.listView
        tryVerify(() => list.contentWidth > list.width)
        const back = findChild(bar, "rubricatorBack")
        const forward = findChild(bar, "rubricatorForward")
        compare(back.visible, false)
        compare(forward.visible, true)

        // The entries' widths are known once they are made: the step follows.
        const start = list.contentX
        const first = list.contentWidth / list.count
        mouseWheel(list, 100, 20, 0, -120)
        tryCompare(list, "contentX", start + first)
        const second = list.contentWidth / list.count
        mouseWheel(list, 100, 20, 0, 120)
        tryCompare(list, "contentX", Math.max(start, start + first - second))
        list.contentX = start
        // At the beginning, an upward turn does nothing.
        mouseWheel(list, 100, 20, 0, 120)
        compare(list.contentX, start)

        // Turns in quick succession add up, to the end and no further.
        for (let i = 0; i < list.count; ++i) {
            mouseWheel(list, 100, 20, 0, -120)
        }
        tryVerify(() => list.atXEnd)
        tryCompare(forward, "visible", false)
        tryCompare(back, "visible", true)

        list.currentIndex = 4
        mouseClick(back)
        verify(list.activeFocus)
        compare(list.currentIndex, 3)
        list.currentIndex = 0
        tryCompare(forward, "visible", true)
        mouseClick(forward)
        compare(list.currentIndex, 1)
    }
}
