// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

/** Directory ids of GetKivoDir(). */
enum KivoDir {
    KivoDirConfig = 2, ///< the desktop's configuration folder, ~/.kivo, as for a user calling through sudo
    KivoDirTheme = 3, ///< the desktop theme's folder, ~/.kivo/theme, else the shipped theme's (see GetKivoDir)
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
 * For a user who has no theme of their own ("current.themerc" with the
 * session's suffix in ~/.kivo/theme), the id 3 names the folder of the theme
 * that the program ships, "kivo-start-menu/theme" in the XDG data directories
 * (or in the "share" folder beside the executable's folder), when one is
 * there. The other ids always name the user's own folders, which callers may
 * write to.
 */
std::string GetKivoDir(int id);

/**
 * A file that the program ships, by its path relative to a data folder
 * ("kivo-start-menu/krunnerrc"): from the XDG data directories, else from the
 * "share" folder beside the executable's folder (the build tree's copy); empty
 * when there is none.
 */
std::string GetKivoDataFile(const std::string &relative);

/**
 * A file of the theme that the program ships ("current.themerc", "paletterc"),
 * from "kivo-start-menu/theme" in the XDG data directories or in the "share"
 * folder beside the executable's folder; empty when there is none.
 */
std::string GetKivoDefaultThemeFile(const std::string &name);

/** The home's ".kivo" folder, which holds the desktop's own user data. */
std::string GetKivoHomeDir();
