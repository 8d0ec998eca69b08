// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

/** Kinds of session-specific configuration of kivoSessionConfigSuffix(). */
enum KivoSessionConfig {
    KivoSessionConfigTheme = 0, ///< the desktop theme file
};

/**
 * The text appended to a configuration file's name so that each session
 * profile keeps its own file, in UTF-8: "." followed by the profile named by
 * the environment variable KIVO_SESSION_PROFILE (set by the session starter),
 * or empty for the ordinary session. A profile name that could leave the
 * folder (holding "/" or starting with ".") is ignored.
 */
std::string kivoSessionConfigSuffix(int kind);
