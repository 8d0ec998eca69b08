// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// A list of tabs moved through by the arrow keys of its orientation and by a
// wheel handler. Previous and next wrap around, except for auto-repeated keys,
// which stop at the ends.
FocusScope {
    id: tabBar

    property alias model: list.model
    property alias delegate: list.delegate
    property alias orientation: list.orientation
    property alias horizontalLayoutDirection: list.layoutDirection
    property alias verticalLayoutDirection: list.verticalLayoutDirection
    property alias currentIndex: list.currentIndex
    readonly property alias count: list.count
    property WheelHandler wheelHandler: null
    // What a screen reader calls the bar.
    property string accessibleName

    // Previous and next follow the direction in which the list runs.
    readonly property bool inverted: list.orientation === ListView.Vertical
                                     ? list.verticalLayoutDirection === ListView.BottomToTop
                                     : list.effectiveLayoutDirection === Qt.RightToLeft

    function previous(autoRepeat) {
        step(inverted ? 1 : -1, autoRepeat)
    }

    function next(autoRepeat) {
        step(inverted ? -1 : 1, autoRepeat)
    }

    function step(delta, autoRepeat) {
        if (count === 0) {
            return
        }
        let index = currentIndex + delta
        if (index < 0) {
            index = autoRepeat ? 0 : count - 1
        } else if (index >= count) {
            index = autoRepeat ? count - 1 : 0
        }
        currentIndex = index
    }

    // The list of tabs as a screen reader sees it: a plain item, so that it never
    // reports the focus of the tab inside it (the view itself is a focus scope).
    Item {
        anchors.fill: parent
        Accessible.role: Accessible.PageTabList
        Accessible.name: tabBar.accessibleName

        ListView {
            id: list

            anchors.fill: parent
            focus: true
            interactive: false
            clip: true
            keyNavigationEnabled: false
            orientation: ListView.Vertical

            property bool animate: false
            highlightFollowsCurrentItem: true
            highlightMoveVelocity: -1
            highlightMoveDuration: animate ? 100 : 0
            highlightResizeVelocity: -1
            highlightResizeDuration: 50
            highlight: TabBarHighlight {
                view: list
            }

            // The highlight jumps into place while the tabs are laid out at first.
            Timer {
                interval: 100
                running: true
                onTriggered: list.animate = true
            }

            onContentHeightChanged: positionViewAtIndex(currentIndex, ListView.Contain)

            Keys.onPressed: {
                const vertical = orientation === ListView.Vertical
                const backKey = vertical ? Qt.Key_Up : Qt.Key_Left
                const forwardKey = vertical ? Qt.Key_Down : Qt.Key_Right
                if (event.key === backKey) {
                    tabBar.previous(event.isAutoRepeat)
                    event.accepted = true
                } else if (event.key === forwardKey) {
                    tabBar.next(event.isAutoRepeat)
                    event.accepted = true
                }
            }
        }
    }

    Connections {
        target: tabBar.wheelHandler
        function onWheel(event) {
            if (event.angleDelta.y > 0) {
                tabBar.previous(false)
            } else {
                tabBar.next(false)
            }
        }
    }
}
