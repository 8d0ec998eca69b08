// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

Separator {
    height: parent ? parent.height : implicitHeight
}
