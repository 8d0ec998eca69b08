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
                target.addMenuItem(_separator.createObject(target))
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
                // A submenu takes its items' actions when it gets its visual parent, and never again:
                // it is opened by its parent's menu, not by open(). So fill it first.
                const subMenu = _subMenu.createObject(target)
                _fill(subMenu, record.subActions)
                subMenu.visualParent = entry.action
                target.addMenuItem(entry)
                break
            }
            }
        }
    }

    function _entry(target, record, enabled) {
        const entry = _item.createObject(target, { action: _action.createObject(target, { enabled: enabled }) })
        entry.text = record.text || ""
        entry.icon = record.icon || ""
        return entry
    }

    Component.onCompleted: _fill(menu, actionList)
}
