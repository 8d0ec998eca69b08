// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.plasma.components 2.0 as PC2

PC2.Menu {
    // For users that do not import the Plasma components themselves.
    readonly property int closedStatus: PC2.DialogStatus.Closed
}
