// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import "qrc:/details/config" as KsmConfig

// Shown only while wanted and while the menu's setting allows tooltips.
QQC2.ToolTip {
    id: toolTip

    property bool preferredVisibile: false

    visible: preferredVisibile && KsmConfig.Theme.globalSettings.showTooltips
    timeout: 3000
    // A tooltip that closed on Escape would take that key from the window's own
    // Escape shortcut (both wanting it, neither would run).
    closePolicy: QQC2.Popup.NoAutoClose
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
