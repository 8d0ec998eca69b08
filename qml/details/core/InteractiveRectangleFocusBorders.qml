// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

// The focus border of an InteractiveRectangle.
QtObject {
    property color color: KsmConfig.Theme.color.focus
    property real width
    property real height
    property real thickness: 1
    property bool visible: false
}
