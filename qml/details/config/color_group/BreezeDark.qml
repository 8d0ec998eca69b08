// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "BreezeDark".
AutoColorGroup {
    focus: desiredFocus
    pageBackground: "#2a2e32"
    alternatePageBackground: "#1b1e20"
    toolTipBackground: desiredToolTipBackground
    toolTipBorders: desiredToolTipBorders

    function contrastColorIcon(color) {
        return desiredIconDarkTheme
    }

    function contrastColorText(color) {
        return text
    }
}
