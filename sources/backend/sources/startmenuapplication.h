// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class LocalPeer;

/**
 * Runs the start menu as the user's first instance: builds the backend
 * objects, loads the user interface and runs the event loop. The executable's
 * front loads this library only when @p peer has made it the primary.
 * @return the process' exit status
 */
extern "C" Q_DECL_EXPORT int kivoStartMenuRunFirstInstance(int &argc, char **argv, LocalPeer *peer);

/**
 * Chooses the menu's scene graph renderer, before any window exists: the
 * software one unless QT_QUICK_BACKEND names another.
 */
void kivoStartMenuChooseRenderer();
