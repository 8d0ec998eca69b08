// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/details/core" as KsmCore
import ".." as KsmView

// A page that holds one list. With pressToBottom a short list stands at the
// bottom of the page.
KsmCore.Page {
    id: page

    property var model: null
    property alias delegate: list.delegate
    property alias section: list.section
    property bool pressToBottom: false
    // What a screen reader calls the list.
    property string listName
    readonly property alias listView: list

    signal cleared()

    // The list as a screen reader sees it: a plain item, so that it never reports the
    // focus of the row inside it (the view itself is a focus scope).
    Item {
        anchors.fill: parent
        Accessible.role: Accessible.List
        Accessible.name: page.listName

        KsmView.ListView {
            id: list

            readonly property real fullHeight: contentHeight + topMargin + bottomMargin

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: page.pressToBottom ? Math.min(parent.height, fullHeight) : parent.height
            interactive: fullHeight > height
            focus: true
            model: page.model
            // No rows made ahead in the background: a page or its rows go at any
            // moment (another tab, category or mode, the next keystroke's
            // results), and a row still on its way then fails or is cancelled
            // at a row that no longer exists.
            cacheBuffer: 0
            onCleared: page.cleared()
            // A hidden window lays out nothing: the menu prepared while hidden
            // makes its rows now, so that its first frame shows them.
            onCountChanged: {
                if (!Window.window || !Window.window.visible) {
                    forceLayout()
                }
            }
        }
    }
}
