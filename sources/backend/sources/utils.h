// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/**
 * Desktop files that the menu writes, and the helpers that open, report and
 * keep what the user picks.
 *
 * Failures reach the user's terminal as one line on standard error ("Failed to
 * write %1", "Failed to copy %1 to %2", "Failed to create %1"); nothing is
 * reported to the caller. Files are written whole or not at all, and a name
 * taken from a title or file name always stays inside its target directory.
 */
namespace Utils {

/** The favorites directory, ending with "/". */
QString favoritesDir();
/** The places directory of the "Computer" tab, ending with "/". */
QString placesDir();
/** GetKivoDir() of the core library, as a QString. */
QString kivoDir(int id);

/** A link to a file or URL: @p directory + the target's file name + ".desktop". */
void createLinkShortcut(const QString &target, const QString &directory);
/** A place of the "Computer" tab in the places directory. */
void createPlaceShortcut(const QString &fileBase, const QString &name, const QString &url, const QString &icon);
/** A shortcut that runs @p command (a complete Exec value) to open a help page. */
void createHelpShortcut(const QString &name, const QString &command, const QString &directory);
/** A shortcut that opens the settings module @p module in the system settings. */
void createKcmShortcut(const QString &name, const QString &module, const QString &directory, const QString &icon);
/**
 * Starts @p path at login: an application's desktop file is enabled as it is,
 * anything else (a link's URL, a file, a directory) gets an entry that opens it.
 */
void createAutostartShortcut(const QString &path);
/** Writes the default places, unless the places directory exists already. */
void createDefaultPlaces();

/**
 * Opens a file, URL or desktop file with "kivo-open" and reports it as used;
 * an entry of the menu directory as the installed desktop file it leads to.
 */
void openPath(const QString &path);
/**
 * Reports @p resource to the activity manager as used: unchanged, but for an
 * entry of the menu directory, which is reported as its installed desktop file.
 */
void notifyAccessed(const QString &resource);
/** Opens a settings module in the system settings and reports it as used. */
void runKcm(const QString &module, const QString &name, const QString &icon);
/** Reports a settings module as "kcm/<module>/<name>/<icon>". */
void notifyKcmAccessed(const QString &module, const QString &name, const QString &icon);

/**
 * Creates the favorites directory with the default favorites, unless it exists.
 * May block for up to 30 s asking "xdg-settings" for the web browser; safe on
 * any thread.
 */
void createDefaultFavorites();
/** Copies a desktop file into the favorites, replacing an older copy. */
void addToFavorites(const QString &path);

/** When running under sudo, the calling user's home (canonical); null otherwise. */
QString sudoUserHome();
/** The desktop's configuration directory, of the user who called through sudo. */
QString desktopConfigDir();

/**
 * Starts a program detached, without a shell, or does its job without it where
 * it is missing (ProgramLauncher); false, with a debug message, when neither can.
 */
bool startDetached(const QString &program, const QStringList &arguments);

enum class CopyMode { KeepExisting, Replace };
/**
 * Copies a file whole or not at all; an existing target is kept or replaced,
 * never lost. False on a failure, which the caller reports.
 */
bool copyFile(const QString &source, const QString &target, CopyMode mode);

/** One line on standard error, for the user's terminal. */
void reportFailure(const QString &message);

/**
 * @p name as one visible file name in a directory: a "/" in it cannot name
 * another folder, control characters become "_", and an empty name is "_".
 */
QString fileNameFromTitle(const QString &name);

enum class ExecQuoting { WhenNeeded, Always };
/**
 * @p argument for an Exec value: quoted as the Desktop Entry Specification
 * asks when it holds a reserved character, or always; a "%" is doubled.
 */
QString execArgument(const QString &argument, ExecQuoting quoting = ExecQuoting::WhenNeeded);

} // namespace Utils
