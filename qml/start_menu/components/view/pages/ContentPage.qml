// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import ".." as KsmView

// The second column: the children of the selected category. The page owns
// its model.
ListPage {
    id: page

    property var entries: []

    signal itemSelectedWithMouse(var model, var view)
    signal itemActivated(var model, int index)
    signal itemActionActivated(var model, int index, string id, var argument)

    delegate: KsmView.ListViewItemDelegate {
        iconSource: model.decoration
        title: model.display || ""
        actionList: model.menu || []
        dragPath: model.path || ""
        disabled: model.enabled === false
        onSelectedWithMouse: {
            ListView.view.currentIndex = index
            page.itemSelectedWithMouse(page.model, ListView.view)
        }
        onActivated: page.itemActivated(page.model, index)
        onActionActivated: page.itemActionActivated(page.model, index, id, argument)
    }

    Component.onDestruction: {
        if (model) {
            model.destroy()
        }
    }

    // A row that appears under a pointer that did not move is not activated.
    MouseArea {
        id: guard
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons

        Timer {
            interval: 1
            running: true
            onTriggered: guard.visible = false
        }
    }
}
