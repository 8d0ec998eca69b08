// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace KivoLibrary {

/**
 * A function of a library that is loaded at its first use rather than with
 * the menu, because of what it links (KIO's job and widget libraries). The
 * library is found through this library's run path, beside it; null with a
 * warning when it or the function is missing. Loading it again is cheap: the
 * dynamic loader keeps it.
 */
void *symbol(const char *library, const char *name);

} // namespace KivoLibrary
