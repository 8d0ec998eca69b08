// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

/** Directory ids of GetKivoDir(). */
enum KivoDir {
    KivoDirConfig = 2, ///< the desktop's configuration folder, ~/.kivo, as for a user calling through sudo
    KivoDirTheme = 3, ///< the desktop theme's folder, ~/.kivo/theme (see GetKivoDir)
    KivoDirDesktop = 6, ///< XDG desktop folder
    KivoDirDocuments = 7, ///< XDG documents folder
    KivoDirTrash = 8, ///< the files of the user's trash, $XDG_DATA_HOME/Trash/files
    KivoDirTaskbar = 17, ///< the taskbar's launchers, ~/.kivo/taskbar
    KivoDirHome = 18,
    KivoDirVideos = 19,
    KivoDirMusic = 20,
    KivoDirPictures = 21,
    KivoDirDownloads = 22,
    KivoDirAutostart = 25, ///< $XDG_CONFIG_HOME/autostart
};

/**
 * The path of a user folder of the desktop, in UTF-8, without a trailing
 * slash; empty for an unknown id. The folder need not exist.
 *
 * For a user who has no palette ("paletterc" in ~/.kivo) or no theme
 * ("current.themerc" with the session's suffix in ~/.kivo/theme), the ids 2
 * and 3 name the folder of the default that the program ships under
 * "kivo-start-menu/config" or "kivo-start-menu/theme" of the XDG data
 * directories, when one is installed.
 */
std::string GetKivoDir(int id);

/** The home's ".kivo" folder, which holds the desktop's own user data. */
std::string GetKivoHomeDir();
