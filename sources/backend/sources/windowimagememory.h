// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/**
 * The images that the windows are drawn into before they go to the X server.
 * With the shared-memory extension each window keeps one in a segment as large
 * as the window has ever been, for as long as the window exists, also while
 * it is hidden.
 */
class WindowImageMemory
{
public:
    /**
     * Gives the pages of every shared-memory segment of the X server's back to
     * the system, the server's side included, when no window of the
     * application is visible and the Qt Quick windows draw with the software
     * renderer. The pages come back, cleared, as a window draws again, and the
     * Qt Quick windows then draw every pixel: an item of their own over all
     * others, which shows nothing, changes.
     * @return the bytes of the segments released; 0 while a window shows
     */
    static qint64 releaseWhileHidden();
};
