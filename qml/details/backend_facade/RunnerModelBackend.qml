// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The search model of the runners; compiled only once SearchLibrary has registered it.
Vivode.RunnerModel {}
