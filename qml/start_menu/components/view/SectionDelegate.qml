// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

Item {
    implicitHeight: Math.max(40, label.implicitHeight)
    LayoutMirroring.enabled: false

    KsmCore.Label {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: KsmConfig.Theme.units.margin.v3
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.NoWrap
        font: KsmConfig.Theme.font.section
        text: section
    }
}
