// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The context menu of a TextField: undo, the clipboard and selection.
Menu {
    id: menu

    property Item field: null

    visualParent: field

    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Undo)
            enabled: field.canUndo
        }
        icon: "edit-undo-symbolic"
        text: qsTr("Undo")
        onClicked: field.undo()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Redo)
            enabled: field.canRedo
        }
        icon: "edit-redo-symbolic"
        text: qsTr("Redo")
        onClicked: field.redo()
    }
    MenuSeparator {}
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Cut)
            enabled: !field.readOnly && field.selectedText.length > 0
        }
        icon: "edit-cut-symbolic"
        text: qsTr("Cut")
        onClicked: field.cut()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Copy)
            enabled: field.selectedText.length > 0
        }
        icon: "edit-copy-symbolic"
        text: qsTr("Copy")
        onClicked: field.copy()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Paste)
            enabled: !field.readOnly && field.clipboardText.length > 0
        }
        icon: "edit-paste-symbolic"
        text: qsTr("Pase")
        onClicked: field.paste()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Delete)
            enabled: !field.readOnly && field.selectedText.length > 0
        }
        icon: "edit-delete-symbolic"
        text: qsTr("Delete")
        onClicked: field.remove(field.selectionStart, field.selectionEnd)
    }
    MenuSeparator {}
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.SelectAll)
            enabled: field.length > 0 && field.selectedText.length < field.length
        }
        icon: "edit-select-all-symbolic"
        text: qsTr("Select all")
        onClicked: field.selectAll()
    }
}
