// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15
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

    signal cleared()

    topMargin: KsmConfig.Theme.units.margin.v3
    bottomMargin: KsmConfig.Theme.units.margin.v3
    leftMargin: KsmConfig.Theme.units.margin.v5
    rightMargin: KsmConfig.Theme.units.margin.v5
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationWraps: true
    highlightMoveDuration: 0
    highlightMoveVelocity: -1
    currentIndex: -1
    clip: true

    section.delegate: SectionDelegate {
        width: view.width - view.leftMargin - view.rightMargin
    }

    ScrollBar.vertical: KsmCore.ScrollBar {}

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
