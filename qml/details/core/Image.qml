// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu.controls 0.1 as KsmControls

// An image clipped to a rounded rectangle. The image is read anew at each
// change of the source, so a changed file shows at once (cache has no effect).
KsmControls.RoundedImageItem {
    property bool cache: true
}
