// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode
import "qrc:/details/config" as KsmConfig
import "qrc:/details/utils" as KsmUtils
import "qrc:/details/backend_facade" as KsmBackendFacade
import "qrc:/start_menu" as KsmStartMenu

// The start menu's window: a frameless popup at the taskbar's corner that
// holds the full or the search-only menu.
Window {
    id: root

    readonly property int notFixedMinW: 450
    readonly property int notFixedMaxW: 800
    readonly property int notFixedMinH: 550
    readonly property int notFixedMaxH: notFixedMinH
    property int targetW: notFixedMinW
    property int targetH: notFixedMinH

    // Where the last showing put the window: the monitor, corner and taskbar
    // size of the command that showed it.
    property var _placement: ({ monitor: "", position: 0, taskbarSize: 0 })
    // The mode and the mirroring of the commands applied last.
    property bool _searchOnly: false
    property bool _mirrored: false

    // The screen named by the taskbar, else the first one.
    function targetScreen() {
        const screens = Qt.application.screens
        for (let i = 0; i < screens.length; ++i) {
            if (screens[i].name === _placement.monitor) {
                return screens[i]
            }
        }
        return screens[0]
    }

    function place() {
        const s = targetScreen()
        root.screen = s
        // The size stays bound to the state's size.
        root.width = Qt.binding(() => root.targetW)
        root.height = Qt.binding(() => root.targetH)
        placeAtCorner(s)
    }

    function placeAtCorner(s) {
        const t = _placement.taskbarSize / s.devicePixelRatio
        switch (_placement.position) {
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

    function activateItem(model, index) {
        model.trigger(index, "run", null)
        root.hide()
    }

    // Builds the content while the window waits hidden, so that the first
    // opening shows the start tab's rows in its first frame.
    function prepareContent() {
        loader.kept = true
    }

    function openSettings() {
        menuSettings.open(_searchOnly)
        root.hide()
    }

    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    visible: false
    width: targetW
    height: targetH
    title: qsTr("Start menu")

    Behavior on width {
        enabled: menuSettings.animationActive
        SmoothedAnimation {
            duration: KsmConfig.Theme.units.duration.v3
        }
    }

    // At the right-hand corner the window grows to the left.
    onWidthChanged: {
        if (visible && _placement.position === 1) {
            placeAtCorner(screen)
        }
    }

    // The content is built at the first showing and kept: building it takes
    // far longer than an opening may. Every showing starts from what a new
    // build shows, and hiding prepares that already.
    onVisibleChanged: {
        if (visible) {
            place()
            _activationPending = true
        }
        if (loader.item && !loader.justLoaded) {
            Qt.callLater(loader.item.reset)
        }
        loader.justLoaded = false
    }

    // A window manager may not focus a frameless popup, and without one an
    // activation asked for before the window is mapped gets lost: ask once the
    // first frame is on the screen, so that typing is not lost.
    property bool _activationPending: false
    onFrameSwapped: {
        if (_activationPending) {
            _activationPending = false
            popup.activate()
        }
    }

    StateGroup {
        id: sizeStates
        state: "narrow"
        states: [
            State {
                name: "narrow"
                PropertyChanges { target: root; targetW: root.notFixedMinW; targetH: root.notFixedMinH }
            },
            State {
                name: "wide"
                PropertyChanges { target: root; targetW: root.notFixedMaxW; targetH: root.notFixedMaxH }
            }
        ]
        onStateChanged: KsmConfig.Theme.globalStates.windowSize = state
    }

    Vivode.PopupController {
        id: popup
        window: root
        onDismissed: root.hide()
        Component.onCompleted: KsmConfig.Theme.globalObjects.popup = popup
    }

    // The menu is focused while it waits hidden: a screen reader hears of the focus as it opens.
    Vivode.FocusAnnouncer {
        window: root
    }

    // Context menus in the menu's colours.
    Vivode.WidgetPalette {
        readonly property QtObject colors: KsmConfig.Theme.color
        background: colors.pageBackground
        text: colors.text
        highlight: KsmUtils.ColorUtils.blendColors(colors.focus, 0.6, colors.pageBackground)
        highlightedText: colors.contrastColorText(highlight)
    }

    Vivode.ScreenWatcher {
        onScreenGeometryChanged: root.hide()
        onPrimaryScreenChanged: root.hide()
    }

    KsmBackendFacade.SettingsWindow {
        id: menuSettings
        onShowTooltipsChanged: KsmConfig.Theme.globalSettings.showTooltips = showTooltips
        onLoaded: loader.sourceComponent = Qt.binding(() => root._searchOnly ? searchOnlyMenu : fullMenu)
    }

    KsmBackendFacade.ModelProvider {
        id: provider
    }

    // Kept over the openings, as the provider's models are.
    readonly property var searchModel: provider.reuse("search")

    Component {
        id: searchOnlyMenu
        KsmStartMenu.StartMenuSearchOnly {
            runnerModel: searchModel
            settingsAvailable: menuSettings.canOpen(true)

            function init() {
                searchField.text = CommandServer.startSearchText
            }

            function reset() {
                resetPage()
                init()
            }
        }
    }

    Component {
        id: fullMenu
        KsmStartMenu.StartMenu {
            runnerModel: searchModel
            settingsAvailable: menuSettings.canOpen(false)
            modelProvider: provider
            user: ({ iconPath: User.faceIconUrl, loginName: User.loginName() })
            visibleTabs: (menuSettings.visibleTabs || []).concat(["session"])
            viewMode: menuSettings.viewMode
            sortAppsAlphabetically: menuSettings.enableSortAppsAlphabatically
            sortCategoriesAlphabetically: menuSettings.enableSortCategoriesAlphabatically

            // A new menu shows what a kept one shows after its reset.
            function init() {
                reset()
            }

            function reset() {
                if (CommandServer.startSearchText.length > 0) {
                    resetToSearch(menuSettings.startTabId, CommandServer.startSearchText)
                } else {
                    resetTo(menuSettings.startTabId)
                    searchField.text = ""
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KsmConfig.Theme.color.windowBorders
        LayoutMirroring.enabled: root._mirrored
        LayoutMirroring.childrenInherit: true

        Loader {
            id: loader
            anchors.fill: parent
            anchors.margins: 1
            property bool kept: false
            property bool justLoaded: false

            active: root.visible || kept
            focus: true

            onLoaded: {
                kept = true
                justLoaded = true
                KsmConfig.Theme.globalObjects.startMenu = item
                item.requestedSettings.connect(root.openSettings)
                item.requestedWideMode.connect(() => sizeStates.state = "wide")
                item.requestedNarrowMode.connect(() => sizeStates.state = "narrow")
                item.itemActivated.connect(root.activateItem)
                item.itemActionActivated.connect((model, index, id, argument) => model.trigger(index, id, argument))
                // The start tab first: the focus then lands on it alone.
                item.init()
                item.forceActiveFocus()
            }
        }
    }

    // Taken so that it reaches no list; there is no help page to open yet.
    Shortcut {
        sequence: StandardKey.HelpContents
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: root.hide()
    }

    // The commands of the messages that came together are applied one after the
    // other to this state, and the window takes the state that stands once they
    // are all read: a backlog of messages costs one change of the window, not
    // a menu built and torn down for each.
    QtObject {
        id: commandState

        property bool pending: false
        // Shown or hidden, as the commands so far leave the window.
        property bool shown: false
        // Shown after being hidden on the way, with the placement of that showing.
        property bool shownAnew: false
        property var placement: null
        property bool textChanged: false
        property bool settingsRequested: false

        function placementNow() {
            return { monitor: CommandServer.monitor, position: CommandServer.position,
                     taskbarSize: CommandServer.taskbarSize }
        }

        function begin() {
            if (!pending) {
                pending = true
                shown = root.visible
                shownAnew = false
                textChanged = false
                settingsRequested = false
                Qt.callLater(apply)
            }
        }

        function setShown(show) {
            begin()
            if (show && !shown) {
                shownAnew = true
                placement = placementNow()
            }
            shown = show
        }

        function toggle() {
            begin()
            setShown(!shown)
        }

        // In the order of the commands: a hiding on the way, then the mode, then the showing.
        function apply() {
            pending = false
            if (!shown || shownAnew) {
                root.hide()
            }
            root._searchOnly = CommandServer.searchOnly
            root._mirrored = CommandServer.position === 1
            if (textChanged && loader.item) {
                loader.item.searchField.text = CommandServer.startSearchText
            }
            if (shownAnew && shown) {
                root._placement = placement
                root.show()
            }
            if (settingsRequested) {
                menuSettings.open(false)
            }
        }
    }

    Connections {
        target: CommandServer
        function onShow() { commandState.setShown(true) }
        function onHide() { commandState.setShown(false) }
        function onToggle() { commandState.toggle() }
        function onHiddenRun() { commandState.begin() }
        function onStartSearchTextChanged() {
            commandState.begin()
            commandState.textChanged = true
        }
        function onRequestedMenuSettings() {
            commandState.begin()
            commandState.settingsRequested = true
        }
    }

    Connections {
        target: WindowEventFilter
        function onClose() { root.hide() }
    }
}
