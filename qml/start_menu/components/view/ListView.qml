// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import org.vuvovurure.private.startmenu 0.1 as Vivode
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The list of every page of the menu. It is "activated" once the keyboard
// brought the focus to it; from then on the current row shows as selected.
ListView {
    id: view

    property bool activated: false
    readonly property SafeArea safeArea: SafeArea {
        view: view
    }
    // The focus that the list gains goes on to a row, which alone is announced.
    readonly property QtObject _focusPassing: Vivode.FocusPassingFilter {
        item: view
    }

    // Where the pointer was last seen over the list, in the scene. Rows that
    // appear or slide under a resting pointer get hover events as well; only a
    // pointer that really moved may select a row and take the focus.
    property point _pointer: Qt.point(NaN, NaN)

    // The row that was current keeps the focus inside the list when no row is
    // current any more: it would take the focus back first when the list does.
    property Item _currentRow: null
    // Where Shift+Tab goes while it is visible, instead of the control before the list.
    property Item backTabTarget: null

    signal cleared()

    // Takes the focus with a current row: the focus then goes straight to the
    // row, and a screen reader hears of the row alone.
    function enter() {
        if (currentIndex < 0 && count > 0) {
            currentIndex = 0
            activated = true
        }
        forceActiveFocus()
    }

    // Whether a hover event at (x, y) of @p item is a move of the pointer.
    function pointerMoved(item, x, y) {
        const point = item.mapToItem(null, x, y)
        const moved = !isNaN(_pointer.x) && (point.x !== _pointer.x || point.y !== _pointer.y)
        _pointer = point
        return moved
    }

    topMargin: KsmConfig.Theme.units.margin.v3
    bottomMargin: KsmConfig.Theme.units.margin.v3
    leftMargin: KsmConfig.Theme.units.margin.v5
    rightMargin: KsmConfig.Theme.units.margin.v5
    boundsBehavior: Flickable.StopAtBounds
    // Set explicitly: a list short enough not to scroll is not interactive, and
    // a non-interactive list would otherwise ignore the arrow keys.
    keyNavigationEnabled: true
    keyNavigationWraps: true
    activeFocusOnTab: true
    highlightMoveDuration: 0
    highlightMoveVelocity: -1
    currentIndex: -1
    clip: true

    section.delegate: SectionDelegate {
        width: view.width - view.leftMargin - view.rightMargin
    }

    T.ScrollBar.vertical: KsmCore.ScrollBar {}

    Keys.onBacktabPressed: {
        if (backTabTarget && backTabTarget.visible) {
            backTabTarget.forceActiveFocus(Qt.BacktabFocusReason)
        } else {
            event.accepted = false
        }
    }

    onActiveFocusChanged: {
        if (activeFocus) {
            if (currentIndex < 0 && count > 0) {
                currentIndex = 0
                activated = true
            }
        } else {
            safeArea.reset()
        }
    }

    onCurrentItemChanged: {
        if (!currentItem && _currentRow) {
            _currentRow.focus = false
        }
        _currentRow = currentItem
    }

    onCountChanged: {
        if (!activeFocus) {
            return
        }
        if (count === 0) {
            cleared()
        } else if (currentIndex >= count) {
            currentIndex = count - 1
        }
    }
}
