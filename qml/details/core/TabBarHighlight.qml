// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

// The bar beside the current tab: on the list's left edge when vertical, on
// its bottom edge when horizontal. Half of it lies outside the clipped list,
// so 4 of its 8 pixels show.
Item {
    id: highlight

    property ListView view: null
    readonly property bool vertical: view ? view.orientation === ListView.Vertical : true

    Rectangle {
        x: highlight.vertical ? -width / 2 : 0
        y: highlight.vertical ? 0 : parent.height - height / 2
        width: highlight.vertical ? 8 : parent.width
        height: highlight.vertical ? parent.height : 8
        radius: 4
        color: highlight.view && highlight.view.activeFocus ? KsmConfig.Theme.color.focus
                                                             : KsmConfig.Theme.color.defocus
    }
}
