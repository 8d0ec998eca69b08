// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig

T.Label {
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
