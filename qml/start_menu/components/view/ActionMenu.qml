// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode
import "qrc:/details/core" as KsmCore

// A context menu built from an action list: titles are disabled entries,
// submenus nest, records of unknown types are skipped.
KsmCore.Menu {
    id: menu

    property var actionList: []

    signal actionActivated(string actionId, var argument)

    readonly property Component _item: Component {
        KsmCore.MenuItem {}
    }
    readonly property Component _separator: Component {
        KsmCore.MenuSeparator {}
    }
    readonly property Component _subMenu: Component {
        KsmCore.Menu {}
    }
    readonly property Component _action: Component {
        Vivode.QAction {}
    }

    function _fill(target, list) {
        for (const record of list || []) {
            switch (record.type) {
            case "separator":
                target.addMenuItem(_separator.createObject(null, { parent: target }))
                break
            case "title":
                target.addMenuItem(_entry(target, record, false))
                break
            case "action": {
                const entry = _entry(target, record, record.enabled !== false)
                entry.checkable = !!record.checkable
                entry.checked = !!record.checked
                entry.clicked.connect(() => menu.actionActivated(record.actionId, record.actionArgument))
                target.addMenuItem(entry)
                break
            }
            case "submenu": {
                const entry = _entry(target, record, record.enabled !== false)
                _fill(_subMenu.createObject(target, { visualParent: entry.action }), record.subActions)
                target.addMenuItem(entry)
                break
            }
            }
        }
    }

    function _entry(target, record, enabled) {
        // Menu items are items only by type: they are shown by the menu, not in a scene.
        const entry = _item.createObject(null)
        if (!enabled) {
            entry.action = _action.createObject(entry, { enabled: false })
        }
        entry.parent = target
        entry.text = record.text || ""
        entry.icon = record.icon || ""
        return entry
    }

    Component.onCompleted: _fill(menu, actionList)
}
