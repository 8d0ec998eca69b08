// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

KsmCore.Button {
    implicitWidth: 28
    implicitHeight: 28
    width: 28
    height: 28
    icon.name: "configure-symbolic"
    icon.width: KsmConfig.Theme.units.iconSize.v1
    icon.height: KsmConfig.Theme.units.iconSize.v1
    // Greyed where nothing can open the settings.
    contentItem.opacity: enabled ? 0.8 : 0.3
    display: T.AbstractButton.IconOnly
}
