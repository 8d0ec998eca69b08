// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// A tab of a TabBar: an equal share of the list along its orientation.
InteractiveRectangle {
    readonly property ListView view: ListView.view
    readonly property bool vertical: view ? view.orientation === ListView.Vertical : true

    width: view ? (vertical ? view.width : view.width / Math.max(1, view.count)) : implicitWidth
    height: view ? (vertical ? view.height / Math.max(1, view.count) : view.height) : implicitHeight
}
