// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/details/core" as KsmCore

// What both menus share: the signals to the window and type-to-search, which
// sends every key that nothing else took to the search field. Text typed while
// the input is not active (a page still slides) waits, and goes to the field
// when it is, unless the window hides first.
KsmCore.Page {
    id: menu

    property var runnerModel: null
    property bool inputActive: true
    // The field that typing goes to.
    property Item searchField: null
    // Whether the menu's settings can be opened here at all.
    property bool settingsAvailable: true

    signal requestedSettings()
    signal requestedWideMode()
    signal requestedNarrowMode()
    signal itemActivated(var model, int index)
    signal itemActionActivated(var model, int index, string id, var argument)

    // Typed while the input was not active.
    property string _typedAhead: ""
    readonly property bool _shown: Window.visibility !== Window.Hidden

    on_ShownChanged: _typedAhead = ""
    onInputActiveChanged: {
        if (inputActive && searchField && _typedAhead.length > 0) {
            const text = _typedAhead
            _typedAhead = ""
            searchField.insert(searchField.length, text)
        }
    }

    function init() {}
    // Back to what init() showed, for a menu that is kept while the window is hidden.
    function reset() {}

    Keys.onPressed: {
        if (!searchField) {
            return
        }
        if (!inputActive) {
            if (event.key === Qt.Key_Backspace && _typedAhead.length > 0) {
                _typedAhead = _typedAhead.slice(0, -1)
                event.accepted = true
            } else if (!(event.modifiers & Qt.ControlModifier) && isText(event.text)) {
                _typedAhead += event.text
                event.accepted = true
            }
            return
        }
        if (event.modifiers & Qt.ControlModifier) {
            if (event.key === Qt.Key_A && searchField.length > 0) {
                searchField.selectAll()
                searchField.forceActiveFocus()
                event.accepted = true
            }
            return
        }
        switch (event.key) {
        case Qt.Key_Backspace:
            if (searchField.length > 0) {
                const hadFocus = searchField.activeFocus
                searchField.remove(searchField.length - 1, searchField.length)
                if (searchField.length === 0 && !hadFocus) {
                    searchField.forceActiveFocus()
                }
                event.accepted = true
            }
            return
        case Qt.Key_Enter:
        case Qt.Key_Return:
        case Qt.Key_Delete:
        case Qt.Key_Tab:
            return
        }
        if (isText(event.text)) {
            searchField.insert(searchField.length, event.text)
            event.accepted = true
        }
    }

    // Control characters (Escape among them) are no text to search for.
    function isText(text) {
        return text.length > 0 && text.charCodeAt(0) >= 0x20 && text.charCodeAt(0) !== 0x7f
    }
}
