// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace StartMenuUtils {

/**
 * Arms the available system update, so that the updater installs it at the
 * next reboot or shutdown: creates the file "active" in UpdateMode's state
 * folder. Call it just before rebooting or shutting down with the update.
 * Does nothing without an available update; a failure is logged as a warning,
 * since the machine would then go down without the update.
 *
 * @return whether the update is armed
 */
bool activateAvailableUpdate();

} // namespace StartMenuUtils
