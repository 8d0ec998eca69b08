// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// A page slides in from the side it comes from while the one before slides out.
T.StackView {
    id: stack

    readonly property real _side: mirrored ? -width : width

    clip: true
    Accessible.ignored: true

    popEnter: Transition {
        XAnimator { from: -stack._side; to: 0; duration: 400; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        XAnimator { from: 0; to: stack._side; duration: 400; easing.type: Easing.OutCubic }
    }
    pushEnter: Transition {
        XAnimator { from: stack._side; to: 0; duration: 400; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        XAnimator { from: 0; to: -stack._side; duration: 400; easing.type: Easing.OutCubic }
    }
    replaceEnter: Transition {
        XAnimator { from: stack._side; to: 0; duration: 400; easing.type: Easing.OutCubic }
    }
    replaceExit: Transition {
        XAnimator { from: 0; to: -stack._side; duration: 400; easing.type: Easing.OutCubic }
    }
}
