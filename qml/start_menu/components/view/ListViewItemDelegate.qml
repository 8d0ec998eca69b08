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
    // What the row stands for cannot be done here: it shows, greyed, and starts nothing.
    property bool disabled: false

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
    property QtObject _menuAccessibility: null
    // What the tooltip says; it is made only while it is to show.
    readonly property string toolTipText: toolTip.length > 0 ? toolTip : (titleLabel.truncated ? title : "")
    // The row, for the parts that loaders make: in them "item" is the loader's.
    readonly property Item _row: item
    // The row stays marked while its context menu is open.
    readonly property bool contextMenuOpen: !!_contextMenu && _contextMenu.status !== _contextMenu.closedStatus

    // Opened with the keyboard, its first entry is current at once, which announces it.
    function openContextMenu(x, y, byKeyboard) {
        if (isCategory || !actionList || actionList.length === 0) {
            return
        }
        if (_contextMenu) {
            _contextMenu.destroy()
        }
        // Compiled at the first context menu, with the menu components it needs.
        Vivode.ContextMenuLibraries.load()
        _contextMenu = Qt.createComponent("ActionMenu.qml").createObject(item, { actionList: actionList,
                                                                                  visualParent: item })
        _contextMenu.actionActivated.connect(item.actionActivated)
        _contextMenu.open(x, y)
        if (!_menuAccessibility) {
            _menuAccessibility = menuAccessibilityComponent.createObject(item)
        }
        _menuAccessibility.describe(title, !!byKeyboard)
    }

    // The context menu took the pointer from the window and gave it up when it closed.
    onContextMenuOpenChanged: {
        if (contextMenuOpen) {
            return
        }
        if (KsmConfig.Theme.globalObjects.popup) {
            KsmConfig.Theme.globalObjects.popup.grabPointer()
        }
    }

    // Where the row's text ends, in the row's coordinates: tooltips keep clear of it.
    function textEnd() {
        return texts.mapToItem(item, 0, 0).x + KsmConfig.Theme.units.margin.v3
               + Math.max(titleLabel.contentWidth, descriptionLabel.visible ? descriptionLabel.contentWidth : 0)
    }

    function textEndOfRow(offset) {
        const row = view ? view.indexAt(x + 1, y + 1) + offset : -1
        const other = row >= 0 && row < view.count ? view.itemAtIndex(row) : null
        return other && other.textEnd ? other.textEnd() : 0
    }

    function activate() {
        if (!disabled) {
            activated()
        }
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
    // A current category stays marked: the second column shows its children.
    selected: isCurrent && (listActivated || isCategory)
    hovered: (mouseArea.containsMouse && (!listActivated || isCurrent)) || contextMenuOpen
    pressed: !isCategory && !disabled && safeAreaAccepts && (mouseArea.pressed || keyPressed)
    background.color: listFocused ? KsmConfig.Theme.color.focus : KsmConfig.Theme.color.defocus
    background.hoverOpacity: listActivated ? 0.2 : 0.8
    background.animatedOpacity: false
    focusBorders.visible: activeFocus && selected && !hovered
    focusBorders.color: KsmUtils.ColorUtils.withAlpha(background.color, background.color.a / 2)

    Accessible.role: Accessible.ListItem
    Accessible.name: isCategory ? qsTr("Category") + " " + title : title
    Accessible.description: item.toolTip.length > 0 ? item.toolTip : item.description
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: isCurrent
    Accessible.onPressAction: {
        selectWithMouse()
        activate()
    }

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
            keyPressed = !disabled
            activate()
            event.accepted = true
        } else if (event.key === Qt.Key_Menu && !isCategory) {
            openContextMenu(0, height, true)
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
        opacity: item.disabled ? 0.4 : 1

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
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - icon.width - content.spacing - (arrow.visible ? arrow.width + content.spacing : 0)

            KsmCore.Label {
                id: titleLabel
                // The row's name says it.
                Accessible.ignored: true
                width: parent.width
                wrapMode: Text.NoWrap
                text: item.title
                color: item.contentColor
            }
            KsmCore.Label {
                id: descriptionLabel
                Accessible.ignored: true
                width: parent.width
                text: item.description
                font: KsmConfig.Theme.font.smallest
                opacity: 0.6
                color: item.contentColor
            }
        }

        // Only categories have the arrow; most rows are shortcuts and make none.
        Loader {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            active: item.isCategory
            visible: active

            sourceComponent: arrowComponent
        }
    }

    Component {
        id: arrowComponent
        Item {
            width: KsmConfig.Theme.units.iconSize.v2 + 2 * KsmConfig.Theme.units.margin.v2
            height: KsmConfig.Theme.units.iconSize.v2

            KsmCore.SvgItem {
                anchors.centerIn: parent
                width: KsmConfig.Theme.units.iconSize.v2
                height: width
                opacity: 0.8
                svg: KsmConfig.Theme.svg.arrows
                elementId: _row.view && _row.view.effectiveLayoutDirection === Qt.RightToLeft ? "left-arrow"
                                                                                                : "right-arrow"
                color: _row.contentColor
            }
        }
    }

    KsmCore.HorizontalSeparator {
        anchors.bottom: parent.bottom
        visible: item.separatorVisible
    }

    Loader {
        active: item.toolTipText.length > 0 && item.isCurrent && item.listFocused
                && KsmConfig.Theme.globalSettings.showTooltips

        sourceComponent: toolTipComponent
    }

    Component {
        id: toolTipComponent
        KsmCore.ToolTip {
            readonly property real naturalWidth: Math.min(implicitWidth, 300)
            readonly property real minimumWidth: 100
            property real placedX: 0
            property bool placedBelow: true

            // Below the row, clear of the next row's text, or above it when only
            // there is room; placed whenever it is to show, the rows being laid out.
            function place() {
                const preferredX = _row.isCategory ? _row.width * 2 / 3
                                                   : Math.min(_row.width * 2 / 3, _row.width - naturalWidth)
                const belowX = Math.max(preferredX, _row.textEndOfRow(1))
                const aboveX = Math.max(preferredX, _row.textEndOfRow(-1))
                placedBelow = _row.width - belowX >= minimumWidth || _row.width - aboveX < minimumWidth
                placedX = placedBelow ? (_row.width - belowX >= minimumWidth ? belowX : preferredX) : aboveX
            }

            x: placedX
            y: placedBelow ? _row.height : -height
            width: Math.min(naturalWidth, Math.max(minimumWidth, _row.width - placedX))
            parent: _row
            text: _row.toolTipText
            preferredVisibile: true
            topMargin: KsmConfig.Theme.globalObjects.startMenu && KsmConfig.Theme.globalObjects.startMenu.header
                       ? KsmConfig.Theme.globalObjects.startMenu.header.height : 0
            Component.onCompleted: place()
            onTextChanged: place()
        }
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
        cursorShape: !item.isCategory && !item.disabled && item.safeAreaAccepts ? Qt.PointingHandCursor : Qt.ArrowCursor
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
                item.activate()
            }
        }

        onPositionChanged: {
            if (!item.view || !item.view.pointerMoved(mouseArea, mouse.x, mouse.y)) {
                return
            }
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

    // Made at the first context menu: rows are made often, context menus seldom.
    Component {
        id: menuAccessibilityComponent
        Vivode.OpenMenuAccessibility {}
    }
}
