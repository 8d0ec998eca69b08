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
