// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

TestCase {
    id: testCase
    name: "CoreControls"
    width: 400
    height: 400
    when: windowShown
    visible: true

    Component {
        id: rectangleComponent
        KsmCore.InteractiveRectangle {
            width: 100
            height: 30
        }
    }

    Component {
        id: overlayComponent
        KsmCore.IconColorOverlay {
            symbolicColor: "#123456"
        }
    }

    Component {
        id: iconComponent
        KsmCore.Icon {
            width: 32
            height: 32
            source: "qrc:/icons/hicolor/scalable/apps/start-menu-favorites-symbolic.svg"
        }
    }

    Component {
        id: plainIconComponent
        KsmCore.Icon {
            width: 32
            height: 32
            autoColorForSymbolic: false
        }
    }

    Component {
        id: imageComponent
        KsmCore.Image {
            width: 40
            height: 40
            fillMode: Image.PreserveAspectCrop
            source: Qt.resolvedUrl("square.svg")
        }
    }

    Component {
        id: toolTipComponent
        KsmCore.ToolTip {
            text: "tip"
        }
    }

    Component {
        id: tabBarComponent
        KsmCore.TabBar {
            width: 50
            height: 150
            model: 3
            delegate: KsmCore.TabButton {}
        }
    }

    Component {
        id: fieldComponent
        KsmCore.TextField {
            width: 200
        }
    }

    Component {
        id: listComponent
        ListView {
            width: 100
            height: 100
            model: 0
            delegate: Item {
                width: 100
                height: 20
            }
            KsmCore.ScrollBar.vertical: KsmCore.ScrollBar {}
        }
    }

    function test_everyControlLoads_data() {
        return ["Page", "StackView", "Label", "Icon", "IconColorOverlay", "SvgItem", "Image",
                "InteractiveMouseArea", "InteractiveRectangle", "Button", "Separator", "HorizontalSeparator",
                "VerticalSeparator", "ScrollBar", "TabBar", "TabBarHighlight", "TabButton", "TextField",
                "ToolTip", "Menu", "MenuItem", "MenuSeparator"].map(function(name) { return { tag: name } })
    }

    function test_everyControlLoads(data) {
        const component = Qt.createComponent("qrc:/details/core/" + data.tag + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        verify(createTemporaryObject(component, testCase))
    }

    function test_highlightOpacity() {
        const rectangle = createTemporaryObject(rectangleComponent, testCase)
        compare(rectangle.background.opacity, 0)
        rectangle.hovered = true
        tryCompare(rectangle.background, "opacity", 0.2)
        rectangle.selected = true
        tryCompare(rectangle.background, "opacity", 0.8)
        rectangle.pressed = true
        tryCompare(rectangle.background, "opacity", 1)
        rectangle.background.startOpacity = -0.5
        tryCompare(rectangle.background, "opacity", 0.5)
    }

    function test_symbolicIcons() {
        const overlay = createTemporaryObject(overlayComponent, testCase)
        overlay.iconSource = "go-next-symbolic"
        compare(overlay.color, Qt.tint("#123456", "transparent"))
        verify(overlay.active)

        // Other icons keep their own colours unless a target colour is set.
        overlay.iconSource = "go-next"
        verify(!overlay.active)
        overlay.targetColor = "red"
        compare(overlay.color, Qt.tint("red", "transparent"))
        verify(overlay.active)

        overlay.iconSource = "go-next-symbolic"
        overlay.autoColorForSymbolic = false
        compare(overlay.color, Qt.tint("red", "transparent"))
    }

    function pixel(item, x, y) {
        return String(grabImage(item).pixel(x, y))
    }

    // The effects draw without shaders, so they show under the software renderer too.
    function test_iconTakesTheColour() {
        const icon = createTemporaryObject(iconComponent, testCase, { color: "#ff0000" })
        verify(icon.valid)
        waitForRendering(icon)
        // The middle of the star.
        tryVerify(() => pixel(icon, 16, 16) === "#ff0000")
        icon.color = "#0000ff"
        tryVerify(() => pixel(icon, 16, 16) === "#0000ff")
        icon.color = "transparent"
        tryVerify(() => pixel(icon, 16, 16) !== "#0000ff")
    }

    // By name, the menu's own icons are drawn from its resources where the installed themes lack them.
    function test_ownIconsByName_data() {
        return ["drives-symbolic", "edit-add-symbolic", "kivo-admin-autostart-symbolic", "network-symbolic",
                "start-menu-applications-symbolic", "start-menu-computer-symbolic", "start-menu-favorites-symbolic",
                "start-menu-parameters-symbolic", "start-menu-recent-symbolic", "start-menu-shutdown-symbolic",
                "system-login-symbolic", "system-login-window-symbolic", "system-schedule-symbolic",
                "system-user-settings-symbolic", "user-taskbar-symbolic"].map(name => ({ tag: name, name: name }))
    }

    function test_ownIconsByName(data) {
        const named = createTemporaryObject(plainIconComponent, testCase, { source: data.name })
        const file = createTemporaryObject(plainIconComponent, testCase,
                                           { x: 40, source: "qrc:/icons/hicolor/scalable/apps/" + data.name + ".svg" })
        verify(named.valid)
        verify(file.valid)
        waitForRendering(file)
        tryVerify(() => grabImage(named).equals(grabImage(file)))
    }

    function test_imageIsRounded() {
        const image = createTemporaryObject(imageComponent, testCase)
        compare(image.status, Image.Ready)
        waitForRendering(image)
        const green = "#00ff00"
        tryVerify(() => pixel(image, 20, 20) === green)
        verify(pixel(image, 1, 1) === green)
        image.radius = 20
        tryVerify(() => pixel(image, 1, 1) !== green)
        verify(pixel(image, 20, 20) === green)
        verify(pixel(image, 20, 1) === green)
    }

    // A fitted picture has the corners of its own rectangle, not of the item's.
    function test_fittedImageIsRounded() {
        const image = createTemporaryObject(imageComponent, testCase, {
            width: 80, fillMode: Image.PreserveAspectFit, radius: 10
        })
        compare(image.status, Image.Ready)
        waitForRendering(image)
        const green = "#00ff00"
        tryVerify(() => pixel(image, 40, 20) === green)
        verify(pixel(image, 5, 20) !== green) // the band beside the picture
        verify(pixel(image, 21, 1) !== green) // the picture's corner
        verify(pixel(image, 30, 1) === green)
    }

    function test_toolTipObeysTheSetting() {
        const toolTip = createTemporaryObject(toolTipComponent, testCase)
        const settings = KsmConfig.Theme.globalSettings
        settings.showTooltips = false
        toolTip.preferredVisibile = true
        verify(!toolTip.visible)
        settings.showTooltips = true
        tryCompare(toolTip, "visible", true)
        toolTip.preferredVisibile = false
        tryCompare(toolTip, "visible", false)
    }

    function test_tabsFromBottomToTop() {
        const tabBar = createTemporaryObject(tabBarComponent, testCase, {
            verticalLayoutDirection: ListView.BottomToTop
        })
        tabBar.forceActiveFocus()
        compare(tabBar.currentIndex, 0)
        keyClick(Qt.Key_Up)
        compare(tabBar.currentIndex, 1)
        keyClick(Qt.Key_Up)
        compare(tabBar.currentIndex, 2)
        // From the top tab to the bottom one.
        keyClick(Qt.Key_Up)
        compare(tabBar.currentIndex, 0)
        keyClick(Qt.Key_Down)
        compare(tabBar.currentIndex, 2)
        // Keys across the orientation do nothing.
        keyClick(Qt.Key_Left)
        compare(tabBar.currentIndex, 2)
        // Auto-repeat stops at the ends.
        tabBar.previous(true)
        compare(tabBar.currentIndex, 2)
        compare(tabBar.count, 3)
    }

    function test_tabButtonsShareTheList() {
        const tabBar = createTemporaryObject(tabBarComponent, testCase)
        waitForRendering(tabBar)
        tryVerify(function() { return tabBar.count === 3 })
        const horizontal = createTemporaryObject(tabBarComponent, testCase, {
            orientation: ListView.Horizontal, width: 300, height: 40
        })
        tryVerify(function() { return horizontal.count === 3 })
        // The list inside the bar's accessible item.
        const view = horizontal.children[0].children[0]
        compare(view.itemAtIndex(0).width, 100)
        compare(view.itemAtIndex(0).height, 40)
        compare(tabBar.children[0].children[0].itemAtIndex(1).height, 50)
    }

    function test_pasteNeedsClipboardText() {
        const field = createTemporaryObject(fieldComponent, testCase)
        verify(!field.contextMenu)
        field.openContextMenu(0, 0)
        field.contextMenu.close()
        const paste = function() {
            const items = field.contextMenu.content
            for (let i = 0; i < items.length; ++i) {
                // Shown once, the entries carry the accelerators the menu gave them.
                if (items[i].text.replace("&", "") === "Paste")
                    return items[i]
            }
            return null
        }()
        verify(paste)
        Clipboard.setText("")
        field.openContextMenu(0, 0)
        field.contextMenu.close()
        verify(!paste.action.enabled)
        Clipboard.setText("some text")
        field.openContextMenu(0, 0)
        field.contextMenu.close()
        verify(paste.action.enabled)
        field.readOnly = true
        verify(!paste.action.enabled)
    }

    function test_scrollBar() {
        const list = createTemporaryObject(listComponent, testCase)
        const bar = list.KsmCore.ScrollBar.vertical
        list.model = 3
        tryCompare(bar, "visible", false)
        list.model = 20
        tryCompare(bar, "visible", true)
        const handle = bar.contentItem
        compare(handle.thickness, 2)
        bar.active = true
        tryCompare(handle, "thickness", 6)
        bar.active = false
        // Narrow again a second after the use ends.
        compare(handle.thickness, 6)
        tryCompare(handle, "thickness", 2, 3000)
    }
}
