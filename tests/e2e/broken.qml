// SPDX-License-Identifier: GPL-3.0-or-later
// A main file that cannot be loaded: the menu must end instead of running without a window.
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    visible: false
    NoSuchType {}
}
