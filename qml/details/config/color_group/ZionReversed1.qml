// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The colours of the palette's scheme "ZionReversed1": all automatic.
AutoColorGroup {}
