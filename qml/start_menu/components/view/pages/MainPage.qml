// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore
import ".." as KsmView

// The main column's page of a tab: the tab's model, in sections when the
// model follows the view mode.
ListPage {
    id: page

    property string tabId
    property string position
    property string viewMode
    property bool multiView: false
    property var separatorIndex: []
    // What an empty list says, such as how to fill it.
    property string emptyText

    signal itemSelectedWithMouse(var model, var view)
    signal itemRequestedContent(var model)
    signal itemActivated(var model, int index, string state)
    signal itemActionActivated(var model, int index, string id, var argument)

    // Section role and criterion of each view mode.
    readonly property var _sections: ({
        "tree": ["categorygroup", ViewSection.FullString],
        "cats": ["category", ViewSection.FullString],
        "names": ["display", ViewSection.FirstCharacter],
    })
    readonly property var _section: multiView ? (_sections[viewMode] || _sections["tree"]) : ["", ViewSection.FullString]

    readonly property bool loading: !!model && !!model.updateThreadWorking

    section.property: _section[0]
    section.criteria: _section[1]

    Binding {
        target: page.listView.safeArea
        property: "enabled"
        value: page.multiView && page.viewMode === "tree" && page.listView.activeFocus
    }

    delegate: KsmView.ListViewItemDelegate {
        iconSource: model.decoration
        title: model.display || ""
        description: model.description || ""
        toolTip: model.tooltip || ""
        actionList: model.menu || []
        dragPath: model.path || model.url || ""
        disabled: !!model.disabled || model.enabled === false
        separatorVisible: page.separatorIndex.indexOf(index) >= 0
        state: page.viewMode === "tree" && model.hasChildren ? "category" : "shortcut"
        onSelectedWithMouse: {
            ListView.view.currentIndex = index
            page.itemSelectedWithMouse(page.model, ListView.view)
        }
        onRequestedContent: page.itemRequestedContent(model)
        onActivated: page.itemActivated(page.model, index, state)
        onActionActivated: page.itemActionActivated(page.model, index, id, argument)
    }

    KsmCore.Label {
        objectName: "emptyText"
        anchors.fill: parent
        anchors.margins: KsmConfig.Theme.units.margin.v5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 0.7
        text: page.emptyText
        visible: text.length > 0 && !page.loading && page.listView.count === 0
        Accessible.ignored: !visible
    }

    Rectangle {
        anchors.fill: parent
        color: KsmConfig.Theme.color.pageBackground
        opacity: page.loading ? 0.8 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: KsmConfig.Theme.units.duration.v2
            }
        }

        KsmCore.Label {
            anchors.fill: parent
            anchors.margins: KsmConfig.Theme.units.margin.v3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Loading, please wait...")
            Accessible.ignored: !page.loading
        }
    }
}
