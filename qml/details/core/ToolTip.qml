// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig

// Shown only while wanted and while the menu's setting allows tooltips.
T.ToolTip {
    id: toolTip

    property bool preferredVisibile: false

    // Centred above the item it belongs to.
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 3
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 6
    padding: 6

    visible: preferredVisibile && KsmConfig.Theme.globalSettings.showTooltips
    timeout: 3000
    // A tooltip that closed on Escape would take that key from the window's own
    // Escape shortcut (both wanting it, neither would run).
    closePolicy: T.Popup.NoAutoClose
    font: KsmConfig.Theme.font.toolTip
    width: Math.min(implicitWidth, 300)

    contentItem: Text {
        LayoutMirroring.enabled: false
        text: toolTip.text
        font: toolTip.font
        color: KsmConfig.Theme.color.toolTipText
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        color: KsmConfig.Theme.color.toolTipBackground
        border.color: KsmConfig.Theme.color.toolTipBorders
    }
}
