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
    readonly property alias listView: list

    signal cleared()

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
