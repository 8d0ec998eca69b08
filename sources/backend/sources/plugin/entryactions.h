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

} // namespace Utils
