// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "../../.." as KsmView
import "../.." as KsmPages

// The Shutdown tab: a fixed row that leads to the sessions, then the power actions.
KsmPages.MainPage {
    id: page

    listView.model: model ? model.count + 1 : 1

    delegate: KsmView.ListViewItemDelegate {
        readonly property bool sessionsRow: index === 0
        readonly property var row: sessionsRow || !page.model ? ({}) : page.model.get(index - 1)

        iconSource: sessionsRow ? "user-symbolic" : row.decoration
        title: sessionsRow ? qsTr("Go to sessions") : row.display || ""
        description: sessionsRow ? "" : row.description || ""
        toolTip: sessionsRow ? qsTr("Go to session management and account settings") : row.tooltip || ""
        actionList: sessionsRow ? [] : row.menu || []
        dragPath: sessionsRow ? "" : row.path || ""
        disabled: !sessionsRow && !!row.disabled
        separatorVisible: page.separatorIndex.indexOf(index) >= 0
        onSelectedWithMouse: {
            ListView.view.currentIndex = index
            page.itemSelectedWithMouse(page.model, ListView.view)
        }
        onActivated: {
            if (sessionsRow) {
                KsmConfig.Theme.globalObjects.startMenu.setCurrentTab("session")
            } else {
                page.itemActivated(page.model, index - 1, "shortcut")
            }
        }
        onActionActivated: page.itemActionActivated(page.model, index - 1, id, argument)
    }
}
