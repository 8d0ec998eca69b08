// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/core" as KsmCore

// The preview column: a picture of the current result and its details. Made
// when it first shows, not with the search page at the first keystroke.
KsmCore.Page {
    id: page

    // category, iconSource, name, path, description of the current result.
    property var info: ({ category: "", iconSource: "", name: "", path: "", description: {} })
    readonly property bool isHelp: info.category === "Help"

    Loader {
        anchors.fill: parent
        active: page.visible || active
        sourceComponent: Item {
            SearchItemPreview {
                id: preview
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                height: page.isHelp ? parent.height : parent.height * 1.9 / 3
                info: page.info
            }

            KsmCore.HorizontalSeparator {
                id: separator
                anchors.top: preview.bottom
                visible: !page.isHelp
            }

            SearchItemDescription {
                anchors.top: separator.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                visible: !page.isHelp
                fields: (page.info.description && page.info.description.fields) || []
            }
        }
    }
}
