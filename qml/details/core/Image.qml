// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick 2.15 as QQ
import QtGraphicalEffects 1.15

// An image clipped to a rounded rectangle.
Item {
    id: root

    property alias source: image.source
    property alias fillMode: image.fillMode
    property alias cache: image.cache
    property alias sourceSize: image.sourceSize
    readonly property alias status: image.status
    property real radius: 0

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    // The software renderer draws no shader effects: the image shows unclipped there.
    readonly property bool _masked: GraphicsInfo.api !== GraphicsInfo.Software

    QQ.Image {
        id: image
        anchors.fill: parent
        visible: !root._masked
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        visible: root._masked
        source: image
        maskSource: mask
    }
}
