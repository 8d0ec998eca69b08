// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "MarelDark".
AutoColorGroup {
    focus: desiredFocus
    pageBackground: "#2d2d2d"
    alternatePageBackground: "#454545"
    headerBackground: pageBackground
    toolTipBackground: desiredToolTipBackground
    toolTipBorders: desiredToolTipBorders

    function contrastColorIcon(color) {
        return desiredIconDarkTheme
    }

    function contrastColorText(color) {
        return text
    }
}
