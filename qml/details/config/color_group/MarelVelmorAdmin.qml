// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "MarelVelmorAdmin".
AutoColorGroup {
    focus: "#f34444"
    pageBackground: "#2d2d2d"
    alternatePageBackground: "#454545"
    headerBackground: pageBackground

    function contrastColorIcon(color) {
        return desiredIconDarkTheme
    }

    function contrastColorText(color) {
        return text
    }
}
