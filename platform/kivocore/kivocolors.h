// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Colour helpers of the desktop theme. Colours are passed as names that
// QColor understands ("#rrggbb", "#aarrggbb", SVG colour names) in UTF-8, and
// come back as "#rrggbb" in lower case. A name that is not a colour comes back
// unchanged from each function.

/**
 * The text colour readable on the background: black or white, whichever has
 * the higher contrast ratio with it (WCAG 2 relative luminance, (L1 + 0.05) /
 * (L2 + 0.05)). Ties go to black.
 */
std::string textColorFor(const std::string &background);

/**
 * A shade of the colour with the same hue and saturation (HSL). A positive
 * factor moves the lightness that fraction of the way towards white
 * (L' = L + (1 - L) * factor), a negative one towards black
 * (L' = L * (1 + factor)); the factor is clamped to [-1, 1]. Returns the
 * colour itself when the shade would not differ from it (white made lighter,
 * black made darker, a zero factor).
 */
std::string CreateShadeColor(const std::string &color, double factor);

/**
 * The dark variant of a primary colour: CreateShadeColor with the factor
 * -0.35 when strong is true (the palette's dark colour), -0.15 otherwise.
 * Returns the colour itself when it cannot be made darker.
 */
std::string GetPrimaryDarkColor(const std::string &color, bool strong);
