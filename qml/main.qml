// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    id: root

    readonly property int targetW: 450
    readonly property int targetH: 550

    // The screen named by the taskbar, else the first one.
    function targetScreen() {
        const screens = Qt.application.screens
        for (let i = 0; i < screens.length; ++i) {
            if (screens[i].name === CommandServer.monitor)
                return screens[i]
        }
        return screens[0]
    }

    function place() {
        const s = targetScreen()
        root.screen = s
        root.width = targetW
        root.height = targetH
        const t = CommandServer.taskbarSize / s.devicePixelRatio
        switch (CommandServer.position) {
        case 0:
            root.x = s.virtualX
            root.y = s.virtualY + t
            break
        case 1:
            root.x = s.virtualX + s.width - root.width - t
            root.y = s.virtualY
            break
        case 2:
            root.x = s.virtualX
            root.y = s.virtualY + s.height - root.height - t
            break
        default:
            root.x = s.virtualX + t
            root.y = s.virtualY
        }
    }

    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "#2b2e33"
    visible: false
    width: targetW
    height: targetH
    title: qsTr("Start menu")

    onVisibleChanged: {
        if (visible) {
            place()
            requestActivate()
        }
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: root.hide()
    }

    Connections {
        target: CommandServer
        function onShow() { root.show() }
        function onHide() { root.hide() }
        function onToggle() { root.visible = !root.visible }
    }

    Text {
        anchors.centerIn: parent
        color: "#eff0f1"
        font.pixelSize: 18
        text: CommandServer.startSearchText.length > 0 ? CommandServer.startSearchText : qsTr("Kivo start menu")
    }
}
