// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Utils {

/**
 * Runs an action of a menu entry's context menu on the entry's desktop file
 * (for an entry of the menu directory, the installed file it leads to):
 * "run" (opens it; an update-action file first arms the available system
 * update), "addToFavorites", "addToDesktop", "addToTaskbar" (a copy that
 * keeps an existing file of the same name), "addToAutostart", "properties"
 * and "rename" (the properties dialog), "editmenu" (the menu editor).
 *
 * @return false for an id outside that list; the caller reports it
 */
bool triggerEntryAction(const QString &actionId, const QString &entryPath);

/**
 * Runs an action on a settings module: "run" (opens it in the system
 * settings), "addToFavorites", "addToDesktop", "addToTaskbar" and
 * "addToAutostart" (a shortcut that opens it, in a folder created when
 * missing) and "properties" (the
 * properties dialog, given the module id).
 *
 * @return false for an id outside that list; the caller reports it
 */
bool triggerKcmAction(const QString &actionId, const QString &module, const QString &name, const QString &icon);

} // namespace Utils
