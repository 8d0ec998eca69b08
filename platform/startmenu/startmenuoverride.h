// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class KivoDesktopEntry;

namespace StartMenuUtils {

/**
 * Applies the desktop's override of a desktop file: a desktop file named
 * @p fileName in @p overrideDir, whose keys replace those of @p entry (its
 * name, icon and so on). No override file, or one that does not load, leaves
 * the entry as it is.
 *
 * An @p overrideDir under "/usr/share/" is looked up through the XDG data
 * directories, the first one holding the file winning, so that another
 * installation prefix can bring its own overrides.
 */
void overrideDesktopEntry(KivoDesktopEntry &entry, const QString &fileName, const QString &overrideDir);

} // namespace StartMenuUtils
