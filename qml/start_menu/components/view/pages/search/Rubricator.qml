// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The bar of result categories over the results: "All" first, then the
// categories the results have, in a fixed order. A focus scope: the focus
// goes straight to the current entry, which alone is announced.
FocusScope {
    id: bar

    // The category values the results have, in any order.
    property var categories: []
    readonly property alias listView: list
    readonly property alias count: list.count

    signal currentEntryChanged()

    // value, text and position of each known category.
    readonly property var known: [
        ["", qsTr("All")],
        ["Applications", qsTr("Applications")],
        ["Settings", qsTr("Parameters")],
        ["Folder", qsTr("Folders")],
        ["Document", qsTr("Documents")],
        ["Archive", qsTr("Archives")],
        ["Image", qsTr("Images")],
        ["Audio", qsTr("Audio")],
        ["Video", qsTr("Video")],
        ["Help", qsTr("Help")],
    ]

    // From the entries, not the current item: that follows the index only later.
    function currentValue() {
        const index = list.currentIndex
        return index >= 0 && index < entries.count ? entries.get(index).value : ""
    }

    function positionOf(value) {
        for (let i = 0; i < known.length; ++i) {
            if (known[i][0] === value) {
                return i
            }
        }
        return -1
    }

    // An empty list leaves the entries as they are: the results are on their way.
    onCategoriesChanged: {
        if (!categories || categories.length === 0) {
            return
        }
        const values = [""].concat(categories.filter(value => value !== "" && positionOf(value) >= 0))
        for (let i = entries.count - 1; i >= 0; --i) {
            if (values.indexOf(entries.get(i).value) < 0) {
                entries.remove(i)
            }
        }
        for (const value of values) {
            let found = false
            for (let i = 0; i < entries.count; ++i) {
                found = found || entries.get(i).value === value
            }
            if (!found) {
                // Kept in the bar's order, so "All" stays first.
                const position = positionOf(value)
                let at = 0
                while (at < entries.count && entries.get(at).position < position) {
                    ++at
                }
                entries.insert(at, { name: known[position][1], position: position, value: value })
            }
        }
    }

    readonly property color color: KsmConfig.Theme.color.headerBackground

    implicitHeight: Math.max(40, list.contentItem.childrenRect.height)
    activeFocusOnTab: false

    Rectangle {
        anchors.fill: parent
        color: bar.color
    }

    ListModel {
        id: entries
    }

    // The bar as a screen reader sees it: a plain item, so that it never reports the
    // focus of the entry inside it (the list is a focus scope). The list is put into it.
    Item {
        id: accessibleList
        anchors.fill: parent
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Search categories")
    }

    ListView {
        id: list
        parent: accessibleList
        objectName: "rubricatorList"
        anchors.fill: parent
        anchors.leftMargin: KsmConfig.Theme.units.margin.v3
        anchors.rightMargin: KsmConfig.Theme.units.margin.v3
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationWraps: true
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: width / 2 - 40
        preferredHighlightEnd: width / 2 + 40
        clip: true
        focus: true
        currentIndex: 0

        model: entries

        onCurrentIndexChanged: {
            if (currentIndex >= 0) {
                bar.currentEntryChanged()
            }
        }
        onActiveFocusChanged: {
            if (activeFocus) {
                positionViewAtIndex(currentIndex, ListView.Contain)
            }
        }

        // A tab button for its role: the templates draw nothing of their own.
        delegate: T.TabButton {
            id: entry
            readonly property string value: model.value
            readonly property bool selected: ListView.isCurrentItem
            height: Math.max(40, label.implicitHeight)
            width: label.implicitWidth + 2 * KsmConfig.Theme.units.margin.v3
            focusPolicy: Qt.NoFocus
            checkable: false
            Accessible.name: model.name
            Accessible.selected: selected

            contentItem: KsmCore.Label {
                id: label
                // The entry's name says it.
                Accessible.ignored: true
                text: model.name
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
            }

            // The upper half of a highlight twice as high, clipped under the text.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                y: label.y + (label.height + label.contentHeight) / 2
                width: label.contentWidth
                height: 4
                clip: true
                Rectangle {
                    width: parent.width
                    height: 8
                    radius: 4
                    color: list.activeFocus ? KsmConfig.Theme.color.focus : KsmConfig.Theme.color.defocus
                    opacity: entry.selected ? (entry.pressed ? 1 : entry.hovered ? 0.9 : 0.8)
                                            : (entry.pressed ? 0.4 : entry.hovered ? 0.2 : 0)
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: entry.selected && list.activeFocus
                color: "transparent"
                border.width: 1
                border.color: KsmConfig.Theme.color.focus
            }

            onClicked: {
                list.currentIndex = index
                list.forceActiveFocus()
            }
        }

        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: {
                if (list.count === 0) {
                    return
                }
                const step = list.contentWidth / list.count
                const direction = event.angleDelta.y < 0 || event.angleDelta.x < 0 ? 1 : -1
                const low = list.originX
                const high = Math.max(low, list.originX + list.contentWidth - list.width)
                // Turns faster than the animation add up.
                const from = scroll.running ? scroll.to : list.contentX
                scroll.to = Math.min(high, Math.max(low, from + direction * step))
                if (scroll.to !== list.contentX) {
                    scroll.restart()
                }
            }
        }

        NumberAnimation {
            id: scroll
            target: list
            property: "contentX"
            duration: 100
            easing.type: Easing.OutCubic
        }
    }

    // The arrows over the ends move the current entry; shown while the list goes on past that end.
    Repeater {
        model: [
            { icon: "arrow-left-symbolic", forward: false },
            { icon: "arrow-right-symbolic", forward: true },
        ]
        delegate: Item {
            objectName: modelData.forward ? "rubricatorForward" : "rubricatorBack"
            LayoutMirroring.enabled: false
            readonly property bool shown: modelData.forward ? !list.atXEnd : !list.atXBeginning
            x: modelData.forward ? bar.width - width : 0
            width: 22 + KsmConfig.Theme.units.margin.v3
            height: bar.height
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: modelData.forward ? 1 : 0; color: bar.color }
                    GradientStop { position: modelData.forward ? 0.3 : 0.7; color: bar.color }
                    GradientStop { position: modelData.forward ? 0 : 1; color: "transparent" }
                }
            }
            KsmCore.Icon {
                anchors.centerIn: parent
                width: 22
                height: 22
                opacity: 0.6
                source: modelData.icon
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    list.forceActiveFocus()
                    if (modelData.forward) {
                        list.incrementCurrentIndex()
                    } else {
                        list.decrementCurrentIndex()
                    }
                }
            }
        }
    }

    KsmCore.HorizontalSeparator {
        anchors.bottom: parent.bottom
    }
}
