// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The context menu of a TextField: undo, the clipboard and selection. Its
// texts are translated as the text field's own.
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
        text: qsTranslate("TextField", "Undo")
        onClicked: field.undo()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Redo)
            enabled: field.canRedo
        }
        icon: "edit-redo-symbolic"
        text: qsTranslate("TextField", "Redo")
        onClicked: field.redo()
    }
    MenuSeparator {}
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Cut)
            enabled: !field.readOnly && field.selectedText.length > 0
        }
        icon: "edit-cut-symbolic"
        text: qsTranslate("TextField", "Cut")
        onClicked: field.cut()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Copy)
            enabled: field.selectedText.length > 0
        }
        icon: "edit-copy-symbolic"
        text: qsTranslate("TextField", "Copy")
        onClicked: field.copy()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Paste)
            enabled: !field.readOnly && field.clipboardText.length > 0
        }
        icon: "edit-paste-symbolic"
        text: qsTranslate("TextField", "Paste")
        onClicked: field.paste()
    }
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.Delete)
            enabled: !field.readOnly && field.selectedText.length > 0
        }
        icon: "edit-delete-symbolic"
        text: qsTranslate("TextField", "Delete")
        onClicked: field.remove(field.selectionStart, field.selectionEnd)
    }
    MenuSeparator {}
    MenuItem {
        action: Vivode.QAction {
            shortcut: KeySequenceProvider.fromStandardKey(StandardKey.SelectAll)
            enabled: field.length > 0 && field.selectedText.length < field.length
        }
        icon: "edit-select-all-symbolic"
        text: qsTranslate("TextField", "Select all")
        onClicked: field.selectAll()
    }
}
