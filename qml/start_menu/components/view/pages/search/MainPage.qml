// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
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

    // Every batch of results replaces all rows of the model. The list shows
    // them through rows that stay, so that a batch fills the rows' items anew
    // instead of making every one again. For a later batch of the same search
    // the current result stays current (a result that moved takes the current
    // row with it) and the scrolled position stays; another text's results
    // start at the top.
    property string _shownQuery
    property var _kept: null

    function _rowOf(id) {
        for (let row = 0; row < listView.count; ++row) {
            if (rows.data(rows.index(row, 0), Vivode.RunnerModel.IdRole) === id) {
                return row
            }
        }
        return -1
    }

    Vivode.StableRowsModel {
        id: rows
        sourceModel: page.model
        keyRoles: ["display", "subtext", "matchcategory", "section"]

        onRowsAboutToBeReplaced: {
            const row = listView.currentIndex
            const query = page.model ? page.model.queryString : ""
            page._kept = query !== page._shownQuery ? null : {
                id: row >= 0 ? rows.data(rows.index(row, 0), Vivode.RunnerModel.IdRole) : undefined,
                row: row,
                contentY: listView.contentY,
            }
            page._shownQuery = query
            // Scrolled while the rows are still those it has laid out; at the top already as a rule.
            if (!page._kept && listView.contentY !== listView.originY - listView.topMargin) {
                listView.positionViewAtBeginning()
                listView.contentY = listView.originY - listView.topMargin
            }
        }
        onRowsReplaced: {
            const kept = page._kept
            page._kept = null
            // The view takes in the changes at its next layout, and shows them
            // without the wait for the platform's next frame.
            listView.forceLayout()
            Vivode.FrameScheduler.renderSoon(page.Window.window)
            if (!kept) {
                listView.currentIndex = listView.activeFocus && listView.count > 0 ? 0 : -1
                return
            }
            if (listView.count === 0) {
                return
            }
            listView.contentY = Math.max(listView.originY - listView.topMargin,
                                         Math.min(kept.contentY, listView.originY + listView.contentHeight
                                                                 + listView.bottomMargin - listView.height))
            if (kept.row >= 0) {
                const row = _rowOf(kept.id)
                listView.currentIndex = row >= 0 ? row : Math.min(kept.row, listView.count - 1)
            }
        }
    }
    listView.model: rows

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
