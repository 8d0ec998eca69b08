// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "FinalDestination".
AutoColorGroup {
    focus: "#8b9b5c"
    pageBackground: "#e4dac0"
}
