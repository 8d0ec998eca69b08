// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.kitemmodels 1.0 as KItemModels

// The sections of the full menu: the shown records, the highest position first.
KItemModels.KSortFilterProxyModel {
    id: proxy

    // The record of a row of this proxy.
    function get(row) {
        return tabs.get(mapToSource(index(row, 0)).row)
    }

    function setVisibleTabs(list) {
        for (let i = 0; i < tabs.count; ++i) {
            tabs.setProperty(i, "visible", list.indexOf(tabs.get(i).tabId) >= 0)
        }
    }

    filterRole: "visible"
    filterString: "true"
    sortRole: "position"
    sortOrder: Qt.DescendingOrder

    // modelProperties hold JSON texts: a list element keeps no objects.
    sourceModel: ListModel {
        id: tabs

        ListElement {
            tabId: "session"; iconSource: ""; text: qsTr("Sessions"); position: "0"; multiView: false
            pressToBottom: false; separatorIndex: "3"; modelProperties: '{"sessionMode": true}'; visible: true
            customPage: ""; emptyText: ""
        }
        ListElement {
            tabId: "apps"; iconSource: "start-menu-applications-symbolic"; text: qsTr("Applications"); position: "1"
            multiView: true; pressToBottom: false; separatorIndex: ""; modelProperties: '{"autopopulate": true}'
            visible: false; customPage: ""; emptyText: ""
        }
        ListElement {
            tabId: "favorites"; iconSource: "start-menu-favorites-symbolic"; text: qsTr("Favorites"); position: "2"
            multiView: false; pressToBottom: false; separatorIndex: ""; modelProperties: '{"autopopulate": true}'
            visible: false; customPage: ""
            emptyText: qsTr("No favorites yet. To add one, open the context menu of an application and choose \"Add to:\", \"Favorites\".")
        }
        ListElement {
            tabId: "computer"; iconSource: "start-menu-computer-symbolic"; text: qsTr("Computer"); position: "3"
            multiView: false; pressToBottom: false; separatorIndex: ""; modelProperties: '{"autopopulate": true}'
            visible: false; customPage: ""; emptyText: ""
        }
        ListElement {
            tabId: "recent"; iconSource: "start-menu-recent-symbolic"; text: qsTr("Recent"); position: "4"
            multiView: false; pressToBottom: false; separatorIndex: ""; modelProperties: '{}'; visible: false
            customPage: ""; emptyText: ""
        }
        ListElement {
            tabId: "params"; iconSource: "start-menu-parameters-symbolic"; text: qsTr("Parameters"); position: "5"
            multiView: true; pressToBottom: false; separatorIndex: ""
            modelProperties: '{"updateInOtherThread": true, "autopopulate": true}'; visible: false; customPage: ""; emptyText: ""
        }
        ListElement {
            tabId: "leave"; iconSource: "start-menu-shutdown-symbolic"; text: qsTr("Shutdown"); position: "6"
            multiView: false; pressToBottom: true; separatorIndex: "0,1"; modelProperties: '{}'; visible: false
            customPage: "qrc:/start_menu/components/view/pages/tabs/custom/Leave.qml"; emptyText: ""
        }
    }

    // The Shutdown tab shows an available system update; without one UpdateMode has no icon.
    readonly property string _shutdownIcon: "start-menu-shutdown-symbolic"

    function _followUpdateIcon() {
        tabs.setProperty(6, "iconSource", UpdateMode.icon || _shutdownIcon)
    }

    readonly property Connections _updateIcon: Connections {
        target: UpdateMode
        function onIsUpdateAvailableChanged() {
            proxy._followUpdateIcon()
        }
    }

    Component.onCompleted: _followUpdateIcon()
}
