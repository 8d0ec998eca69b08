// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig

Rectangle {
    implicitWidth: 1
    implicitHeight: 1
    color: KsmConfig.Theme.color.separator
}
