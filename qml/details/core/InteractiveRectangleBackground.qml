// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

// The highlight of an InteractiveRectangle: its colour and the opacity of each state.
QtObject {
    property color color: KsmConfig.Theme.color.hover
    property real startOpacity: 0
    property real hoverOpacity: 0.2
    property real pressedOpacity: 0.4
    property real selectedOpacity: 0.6
    property real selectedHoverOpacity: 0.8
    property real selectedPressedOpacity: 1
    property bool animatedOpacity: true
    property int opacityAnimationDuration: KsmConfig.Theme.units.duration.v2
    // The highlight item of the rectangle, whose current opacity this reports.
    property Item highlightItem: null
    readonly property real opacity: highlightItem ? highlightItem.opacity : 0
}
