// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import "qrc:/details/config" as KsmConfig

// Pages only hold other controls: a screen reader sees their content, not them.
QQC2.Page {
    Accessible.ignored: true

    background: Rectangle {
        color: KsmConfig.Theme.color.pageBackground
    }

    // Holds the focus while no child takes it, so it stays inside the page.
    Item {
        focus: true
    }
}
