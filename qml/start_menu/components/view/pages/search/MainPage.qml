// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "../.." as KsmView
import ".." as KsmPages

// The results column: the search results in sections by category.
KsmPages.ListPage {
    id: page

    signal itemActivated(var model, int index)
    signal itemActionActivated(var model, int index, string id, var argument)
    signal currentRowChanged(var row)
    signal requestedWideMode()

    section.property: "section"
    section.criteria: ViewSection.FullString
    listView.keyNavigationWraps: false
    listName: qsTr("Search results")

    listView.onActiveFocusChanged: {
        if (listView.activeFocus) {
            if (listView.currentIndex < 0 && listView.count > 0) {
                listView.currentIndex = 0
            }
            page.requestedWideMode()
        } else {
            listView.currentIndex = -1
        }
    }

    // Down on the last row, which the list passes on, starts again at the top unless the key repeats.
    Keys.onDownPressed: {
        if (listView.activeFocus && listView.currentIndex === listView.count - 1 && !event.isAutoRepeat) {
            listView.currentIndex = 0
        } else {
            event.accepted = false
        }
    }

    delegate: KsmView.ListViewItemDelegate {
        iconSource: model.decoration
        title: model.display || ""
        actionList: model.menu || []
        dragPath: model.matchcategory === "Help" ? "" : (model.subtext || "")
        state: "shortcut"
        // What the section heading above says, for the rows of a single category too.
        Accessible.description: model.section || ""
        onIsCurrentChanged: {
            if (isCurrent) {
                page.currentRowChanged({
                    category: model.matchcategory || "",
                    iconSource: model.decoration,
                    name: model.display || "",
                    path: model.subtext || "",
                    description: model.tooltip || {},
                })
            }
        }
        onSelectedWithMouse: {
            ListView.view.currentIndex = index
            ListView.view.forceActiveFocus()
        }
        onActivated: page.itemActivated(page.model, index)
        onActionActivated: page.itemActionActivated(page.model, index, id, argument)
    }
}
