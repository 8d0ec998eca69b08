// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import "qrc:/details/config" as KsmConfig

QQC2.Label {
    id: label

    elide: Text.ElideRight
    wrapMode: Text.Wrap
    font: KsmConfig.Theme.font.standard
    color: KsmConfig.Theme.color.text
    // An empty or zero-width label takes no room.
    visible: metrics.elidedText.length > 0

    TextMetrics {
        id: metrics
        font: label.font
        text: label.text
        elide: Text.ElideRight
        elideWidth: label.width
    }
}
