// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The thumbnail of the current result, or its icon and name.
Flickable {
    id: preview

    property var info: ({})
    // A preview made in the background comes later than load() answers.
    property string _readyPath
    readonly property bool hasThumbnail: !!info.path
                                         && (_readyPath === info.path || ThumbnailImageProvider.load(info.path))
    // A help page's title is its first detail.
    readonly property string title: {
        const fields = (info.description && info.description.fields) || []
        return info.category === "Help" && fields.length > 0 ? fields[0].value : (info.name || "")
    }
    readonly property int margin: KsmConfig.Theme.units.margin.v5

    onInfoChanged: _readyPath = ""

    Connections {
        target: ThumbnailImageProvider
        function onThumbnailReady(path) { preview._readyPath = path }
    }

    clip: true
    contentHeight: Math.max(height, content.height + 2 * margin)
    boundsBehavior: Flickable.StopAtBounds

    Item {
        id: content
        y: Math.max(preview.margin, (preview.height - height) / 2)
        x: preview.margin
        width: preview.width - 2 * preview.margin
        height: preview.hasThumbnail ? preview.height - 2 * preview.margin : column.height

        // Painted by the CPU: a shader mask shows nothing with the menu's software renderer.
        KsmCore.Image {
            id: thumbnail
            readonly property real fit: Math.min(parent.width / Math.max(1, implicitWidth),
                                                 parent.height / Math.max(1, implicitHeight))
            anchors.centerIn: parent
            width: implicitWidth * fit
            height: implicitHeight * fit
            radius: 10
            visible: preview.hasThumbnail
            source: preview.hasThumbnail ? "image://thumbnailImageProvider" + preview.info.path : ""
        }

        Column {
            id: column
            width: parent.width
            visible: !preview.hasThumbnail
            spacing: KsmConfig.Theme.units.margin.v3

            KsmCore.Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                source: preview.info.iconSource || ""
            }
            KsmCore.Label {
                id: name
                width: parent.width
                text: preview.title
                textFormat: Text.StyledText
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 3
                // More than three lines: one line, elided in the middle.
                wrapMode: truncated ? Text.NoWrap : Text.Wrap
                elide: truncated ? Text.ElideMiddle : Text.ElideRight
                KsmCore.ToolTip {
                    text: preview.title
                    visible: nameHover.containsMouse && name.truncated
                }
                MouseArea {
                    id: nameHover
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }
            }
        }
    }
}
