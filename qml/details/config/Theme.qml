// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick 2.15
import org.vuvovurure.private.startmenu.controls 0.1 as KsmControls
import "color_group" as ColorGroups

// Colours, fonts, spacing, durations and icon sizes of the whole interface,
// following the desktop theme (the context property KivoTheme).
QtObject {
    id: theme

    // The automatic colours, for a palette without a colour group of its own.
    readonly property QtObject userColorGroup: ColorGroups.User {}

    // The colour group of the palette's scheme, chosen anew at each change of the scheme.
    property QtObject color: userColorGroup

    readonly property QtObject globalSettings: QtObject {
        property bool showTooltips: true
        readonly property bool useComposite: KivoTheme.useComposite
    }

    readonly property QtObject globalObjects: QtObject {
        property Item startMenu: null
        // The window's popup behaviour (PopupController), for popups of our own that take the pointer.
        property QtObject popup: null
    }

    readonly property QtObject globalStates: QtObject {
        property string windowSize: "narrow"
    }

    readonly property QtObject font: QtObject {
        readonly property font standard: KivoTheme.startMenuFont
        readonly property font smallest: Qt.font({
            family: standard.family,
            bold: standard.bold,
            italic: standard.italic,
            pointSize: standard.pointSize / 1.2
        })
        readonly property font section: Qt.font({
            family: standard.family,
            bold: true,
            italic: standard.italic,
            pointSize: standard.pointSize
        })
        readonly property font heading: Qt.font({
            family: standard.family,
            bold: standard.bold,
            italic: standard.italic,
            pointSize: standard.pointSize * 1.3
        })
        readonly property font toolTip: KivoTheme.toolTipFont
    }

    readonly property QtObject units: QtObject {
        id: units

        readonly property QtObject margin: QtObject {
            readonly property int v1: units.dpiScale(4)
            readonly property int v2: units.dpiScale(6)
            readonly property int v3: units.dpiScale(8)
            readonly property int v4: units.dpiScale(12)
            readonly property int v5: units.dpiScale(16)
            readonly property int v6: units.dpiScale(20)
            readonly property int v7: units.dpiScale(24)
        }

        readonly property QtObject duration: QtObject {
            readonly property int v1: 50
            readonly property int v2: 100
            readonly property int v3: 200
            readonly property int v4: 400
            readonly property int humanMoment: 2000
        }

        readonly property QtObject iconSize: QtObject {
            readonly property int v1: 16
            readonly property int v2: 22
            readonly property int v3: 32
            readonly property int v4: 48
            readonly property int v5: 64
        }

        // The primary screen's logical DPI against 96, as Plasma's units scale.
        readonly property real devicePixelRatio: Qt.application.screens.length > 0
                                                 ? Qt.application.screens[0].logicalPixelDensity * 25.4 / 96 : 1

        function dpiScale(value) {
            return value * devicePixelRatio
        }

        // The width that holds as many characters in the new font as startWidth in the old one.
        function relativeTextWidth(startWidth, oldFontCharWidth, newFontCharWidth) {
            return startWidth / oldFontCharWidth * newFontCharWidth
        }
    }

    readonly property QtObject svg: QtObject {
        readonly property KsmControls.ThemeSvg arrows: KsmControls.ThemeSvg {
            imagePath: "widgets/arrows"
        }
    }

    readonly property Connections _schemeWatcher: Connections {
        target: KivoTheme
        function onPaletteColorSchemeChanged() {
            theme._chooseColorGroup()
        }
    }

    Component.onCompleted: _chooseColorGroup()

    function _chooseColorGroup() {
        const previous = color
        color = _colorGroupFor(KivoTheme.paletteColorScheme)
        // Bindings have moved to the new group; the one made for the old scheme goes.
        if (previous !== userColorGroup && previous !== color) {
            previous.destroy()
        }
    }

    function _colorGroupFor(scheme) {
        const component = Qt.createComponent("qrc:/details/config/color_group/" + scheme + ".qml")
        if (component.status === Component.Error) {
            console.log("Failed to create color group component")
            return userColorGroup
        }
        if (component.status !== Component.Ready) {
            return userColorGroup
        }
        const group = component.createObject(theme)
        if (!group) {
            console.log("Failed to create color group object")
            return userColorGroup
        }
        return group
    }
}
