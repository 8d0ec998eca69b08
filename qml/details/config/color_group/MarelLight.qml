// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "MarelLight".
AutoColorGroup {
    focus: desiredFocus
    pageBackground: "#ffffff"
    alternatePageBackground: "#f4f4f4"
    headerBackground: pageBackground
    toolTipBackground: desiredToolTipBackground
    toolTipBorders: desiredToolTipBorders

    function contrastColorIcon(color) {
        return desiredIconLightTheme
    }

    function contrastColorText(color) {
        return text
    }
}
