// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode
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

    // Later batches of the same search replace every row. The current result and
    // the scrolled position stay where they were, so that nothing moves under the
    // keyboard or the pointer unless the order of the results changed.
    property string _shownQuery
    property var _kept: null

    function _rowOf(id) {
        for (let row = 0; row < listView.count; ++row) {
            if (page.model.data(page.model.index(row, 0), Vivode.RunnerModel.IdRole) === id) {
                return row
            }
        }
        return -1
    }

    Connections {
        target: page.model
        function onModelAboutToBeReset() {
            const row = listView.currentIndex
            page._kept = page.model.queryString !== page._shownQuery ? null : {
                id: row >= 0 ? page.model.data(page.model.index(row, 0), Vivode.RunnerModel.IdRole) : undefined,
                row: row,
                contentY: listView.contentY,
            }
        }
        function onModelReset() { page._shownQuery = page.model.queryString }
    }

    // The view reports its new count once it has taken in a reset.
    listView.onCountChanged: {
        const kept = _kept
        _kept = null
        if (!kept || listView.count === 0) {
            return
        }
        // The rows below the old position exist only once the view is there.
        listView.contentY = kept.contentY
        listView.forceLayout()
        listView.contentY = Math.max(listView.originY - listView.topMargin,
                                     Math.min(kept.contentY, listView.originY + listView.contentHeight
                                                             + listView.bottomMargin - listView.height))
        if (kept.row >= 0) {
            const row = _rowOf(kept.id)
            listView.currentIndex = row >= 0 ? row : Math.min(kept.row, listView.count - 1)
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
