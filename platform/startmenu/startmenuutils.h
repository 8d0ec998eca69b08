// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace StartMenuUtils {

/** Switches the debug output of the general logging category on or off. */
void enableDebug(bool enable);

/**
 * The menu directory: the desktop's application menu as a directory tree, one
 * ".directory" file per category and the applications' ".desktop" files in it.
 * Kept by Menu under the user's cache directory.
 */
QString menuDir();

/**
 * The installed desktop file behind @p menuPath, an application's entry in the
 * menu directory; any other path or URL unchanged. Entries there are links
 * that a rebuild replaces, in a hidden folder the activity manager ignores, so
 * what the user opens, edits or reports must be the file they lead to.
 */
QString installedDesktopFile(const QString &menuPath);

/**
 * The desktop files under @p folder: the paths of the entries named
 * "*.desktop" (in any case) that are no folders, in @p folder and its
 * subfolders, links to folders followed (each folder once), depth first in
 * the order of the folders' entries; hidden ones only with @p hidden. Whether
 * an entry is a readable file shows when it is read. Unlike QDirIterator, it
 * takes no stat() for a desktop file or a link to one, which matters with
 * thousands of them. Safe on any thread.
 */
QStringList desktopFilesUnder(const QString &folder, bool hidden);

/** The menu directory and its category directories, for a file-system watcher. */
QStringList menuPathsToWatch();

/**
 * Icon directories whose changes should make the icon loader forget its cache:
 * every "icons" folder of the XDG data directories, ~/.icons, the pixmaps
 * folders, each theme folder and the application icon folders inside them.
 */
QStringList iconDirsToWatch();

/**
 * The order of names wherever the user sees them sorted: by the rules of the
 * user's language, ignoring case ("ark" before "Zoom", "Écran" beside "Ecran").
 * Names alike but for case follow their character codes, so that only equal
 * names give 0. Negative when @p a comes first. Safe on any thread.
 */
int compareNames(const QString &a, const QString &b);

/**
 * The language of the user manual: the first of the user's languages that has
 * a help collection installed ("doc/kivo/qthelp/<language>/kivohelp.qhc" in the
 * XDG data directories), else "ru".
 */
QString helpLanguage();

/** The installed help collection of helpLanguage(). */
QString installedHelpCollection();

/** The folder of the user's own copy of the help collection and its search index. */
QString userHelpDirectory();

QStringList stdStringVectorToQStringList(const std::vector<std::string> &strings);

/**
 * Runs @p work for 0 to @p count - 1 on @p threads threads at most: this one
 * and threads that end with the work, not the global pool's. glibc keeps a
 * cache of freed memory for each thread that only the thread's end gives back
 * (no trim reaches it), and the pool's idle threads stay for half a minute:
 * after a burst of reading they held a few hundred kilobytes for good. A
 * thread costs some tens of microseconds.
 */
void inParallel(int count, int threads, const std::function<void(int)> &work);

} // namespace StartMenuUtils
