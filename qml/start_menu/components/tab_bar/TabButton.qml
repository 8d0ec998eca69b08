// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import "qrc:/details/utils" as KsmUtils

// A section of the tab bar: its icon above its name. The hidden "session"
// tab takes no room.
KsmCore.TabButton {
    id: button

    // The tab bar of the start menu, and whether its pages are in a transition.
    property Item tabBar: null
    property bool pageAreaBusy: false
    readonly property bool hidden: model.tabId === "session"
    readonly property color textColor: KsmConfig.Theme.color.contrastColorText(
                                           KsmUtils.ColorUtils.blendColors(highlight.background.color,
                                                                           highlight.background.opacity,
                                                                           KsmConfig.Theme.color.alternatePageBackground))

    visible: !hidden
    // The hidden tab is not counted in the shares.
    height: hidden || !view ? 0 : view.height / Math.max(1, view.count - 1)
    background.color: "transparent"
    Accessible.name: model.text
    Accessible.role: Accessible.PageTab
    Accessible.selected: ListView.isCurrentItem
    Accessible.ignored: hidden

    KsmCore.InteractiveRectangle {
        id: highlight
        anchors.fill: parent
        anchors.leftMargin: KsmConfig.Theme.units.margin.v3
        anchors.rightMargin: KsmConfig.Theme.units.margin.v3
        mouse: mouseArea

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: KsmConfig.Theme.units.margin.v1

            KsmCore.Icon {
                id: icon
                anchors.horizontalCenter: parent.horizontalCenter
                width: KsmConfig.Theme.units.iconSize.v3
                height: width
                source: model.iconSource
                symbolicColor: button.textColor
                visible: !(label.visible && button.height < label.implicitHeight + 1.5 * height)
            }

            KsmCore.Label {
                id: label
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
                text: model.text
                font: KsmConfig.Theme.font.smallest
                // The tab's name says it.
                Accessible.ignored: true
                color: button.textColor
            }
        }
    }

    KsmCore.InteractiveMouseArea {
        id: mouseArea
        onClicked: {
            if (button.pageAreaBusy) {
                return
            }
            button.view.currentIndex = index
            if (button.tabBar) {
                button.tabBar.forceActiveFocus()
            }
        }
    }
}
