// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import "qrc:/details/utils" as KsmUtils

// A row of the menu's lists: a category that leads to the second column, or a
// shortcut that starts something and has a context menu.
KsmCore.InteractiveRectangle {
    id: item

    property var iconSource
    property string title
    property string description
    property string toolTip
    property bool separatorVisible: false
    property var actionList: []
    property string dragPath: ""

    signal selectedWithMouse()
    signal activated()
    signal actionActivated(string id, var argument)
    signal requestedContent()

    readonly property ListView view: ListView.view
    readonly property bool isCurrent: ListView.isCurrentItem
    readonly property bool listFocused: !!view && view.activeFocus
    readonly property bool listActivated: !!view && view.activated
    readonly property SafeArea safeArea: view ? view.safeArea : null
    readonly property bool safeAreaAccepts: !safeArea || safeArea.accepts
    readonly property bool isCategory: state === "category"
    readonly property color contentColor: KsmConfig.Theme.color.contrastColorText(
                                              KsmUtils.ColorUtils.blendColors(background.color, background.opacity,
                                                                              KsmConfig.Theme.color.pageBackground))
    property bool keyPressed: false
    property QtObject _contextMenu: null

    function openContextMenu(x, y) {
        if (isCategory || !actionList || actionList.length === 0) {
            return
        }
        if (_contextMenu) {
            _contextMenu.destroy()
        }
        _contextMenu = contextMenuComponent.createObject(item, { actionList: actionList, visualParent: item })
        _contextMenu.open(x, y)
    }

    function selectWithMouse() {
        if (!isCurrent || !listFocused) {
            selectedWithMouse()
        }
    }

    state: "shortcut"
    states: [
        State { name: "category" },
        State { name: "shortcut" }
    ]

    width: view ? view.width - view.leftMargin - view.rightMargin : implicitWidth
    implicitHeight: Math.max(40, content.implicitHeight + 2 * KsmConfig.Theme.units.margin.v1)
    height: implicitHeight

    mouse: mouseArea
    selected: listActivated && isCurrent
    hovered: mouseArea.containsMouse && (!listActivated || isCurrent)
    pressed: !isCategory && safeAreaAccepts && (mouseArea.pressed || keyPressed)
    background.color: listFocused ? KsmConfig.Theme.color.focus : KsmConfig.Theme.color.defocus
    background.hoverOpacity: listActivated ? 0.2 : 0.8
    background.animatedOpacity: false
    focusBorders.visible: activeFocus && selected && !hovered
    focusBorders.color: KsmUtils.ColorUtils.withAlpha(background.color, background.color.a / 2)

    Accessible.role: Accessible.ListItem
    Accessible.name: isCategory ? qsTr("Category") + " " + title : title

    onIsCurrentChanged: {
        if (isCurrent && listFocused) {
            requestedContent()
        }
    }
    onListFocusedChanged: {
        if (listFocused && isCurrent) {
            requestedContent()
        }
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            keyPressed = true
            activated()
            event.accepted = true
        } else if (event.key === Qt.Key_Menu && !isCategory) {
            openContextMenu(0, height)
            event.accepted = true
        }
    }
    Keys.onReleased: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            keyPressed = false
        }
    }
    onActiveFocusChanged: {
        if (!activeFocus) {
            keyPressed = false
        }
    }

    Row {
        id: content

        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: KsmConfig.Theme.units.margin.v3
        anchors.rightMargin: KsmConfig.Theme.units.margin.v3
        anchors.verticalCenter: parent.verticalCenter
        spacing: KsmConfig.Theme.units.margin.v2

        KsmCore.Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: KsmConfig.Theme.units.iconSize.v3
            height: width
            source: iconName.name.length > 0 ? iconName.name : (item.iconSource || "")
            symbolicColor: item.contentColor

            Vivode.IconNameProvider {
                id: iconName
                source: item.iconSource
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - icon.width - content.spacing - (arrow.visible ? arrow.width + content.spacing : 0)

            KsmCore.Label {
                id: titleLabel
                width: parent.width
                wrapMode: Text.NoWrap
                text: item.title
                color: item.contentColor
            }
            KsmCore.Label {
                width: parent.width
                text: item.description
                font: KsmConfig.Theme.font.smallest
                opacity: 0.6
                color: item.contentColor
            }
        }

        Item {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            width: KsmConfig.Theme.units.iconSize.v2 + 2 * KsmConfig.Theme.units.margin.v2
            height: KsmConfig.Theme.units.iconSize.v2
            visible: item.isCategory

            KsmCore.SvgItem {
                anchors.centerIn: parent
                width: KsmConfig.Theme.units.iconSize.v2
                height: width
                opacity: 0.8
                svg: KsmConfig.Theme.svg.arrows
                elementId: item.view && item.view.effectiveLayoutDirection === Qt.RightToLeft ? "left-arrow"
                                                                                                : "right-arrow"
                color: item.contentColor
            }
        }
    }

    KsmCore.HorizontalSeparator {
        anchors.bottom: parent.bottom
        visible: item.separatorVisible
    }

    KsmCore.ToolTip {
        parent: item
        text: item.toolTip.length > 0 ? item.toolTip : (titleLabel.truncated ? item.title : "")
        preferredVisibile: text.length > 0 && item.isCurrent && item.listFocused
        x: item.isCategory ? item.width * 2 / 3 : Math.min(item.width * 2 / 3, item.width - width)
        y: item.height
        topMargin: KsmConfig.Theme.globalObjects.startMenu && KsmConfig.Theme.globalObjects.startMenu.header
                   ? KsmConfig.Theme.globalObjects.startMenu.header.height : 0
    }

    Item {
        id: dragItem
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: !item.isCategory && item.safeAreaAccepts ? Qt.PointingHandCursor : Qt.ArrowCursor
        drag.target: !item.isCategory && item.dragPath.length > 0 ? dragItem : null

        onPressed: {
            if (drag.target) {
                icon.grabToImage(result => dragItem.Drag.imageSource = result.url)
            }
        }

        onClicked: {
            if (!item.safeAreaAccepts) {
                return
            }
            item.selectWithMouse()
            if (mouse.button === Qt.RightButton) {
                item.openContextMenu(mouse.x, mouse.y)
            } else if (!item.isCategory) {
                item.activated()
            }
        }

        onPositionChanged: {
            if (item.listFocused && item.safeArea) {
                const point = mapToItem(item.view, mouse.x, mouse.y)
                const current = item.view.currentItem
                if (!item.isCurrent && current && !current.isCategory) {
                    item.safeArea.accept(point)
                } else {
                    item.safeArea.feed(point)
                }
            }
            if (!item.safeAreaAccepts || pressed) {
                return
            }
            if (!item.isCategory || item.listActivated) {
                item.selectWithMouse()
            } else if (!restTimer.running && !item.isCurrent) {
                restTimer.restart()
            }
        }

        onContainsMouseChanged: {
            if (!containsMouse) {
                restTimer.stop()
            }
        }

        drag.onActiveChanged: {
            if (!drag.active) {
                return
            }
            const path = item.dragPath.startsWith("kcm://")
                       ? DragPathProxy.kcmProxyPath(item.dragPath, item.title, item.iconSource) : item.dragPath
            dragItem.Drag.mimeData = { "text/uri-list": DragPathProxy.uriListEntry(path) }
            dragItem.Drag.active = true
        }

        // No move comes when the pointer rests after a diagonal move: select what it rests on.
        Connections {
            target: item.safeArea
            function onRested() {
                if (mouseArea.containsMouse && !mouseArea.pressed) {
                    item.selectWithMouse()
                }
            }
        }

        Timer {
            id: restTimer
            interval: item.safeArea ? item.safeArea.duration : 300
            onTriggered: {
                if (mouseArea.containsMouse) {
                    item.selectWithMouse()
                }
            }
        }
    }

    // The menu is kept while the window is hidden; its open context menu is not.
    Connections {
        target: item._contextMenu ? item.Window.window : null
        function onVisibleChanged() {
            if (!item.Window.window.visible) {
                item._contextMenu.destroy()
                item._contextMenu = null
            }
        }
    }

    Component {
        id: contextMenuComponent
        ActionMenu {
            onActionActivated: item.actionActivated(actionId, argument)
        }
    }
}
