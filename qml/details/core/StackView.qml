// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2

QQC2.StackView {
    clip: true
    Accessible.ignored: true
}
