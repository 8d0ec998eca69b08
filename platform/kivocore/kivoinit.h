// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * Prepares a process of the Kivo desktop: application name and version, and a
 * message pattern that shows where each diagnostic of the general category
 * comes from. Call once, after the application object exists.
 *
 * @param version the program's version, such as "1.0.0"
 * @param description a short description; its first line is the program's
 *        display name
 */
void kivoInit(const char *version, const char *description);

/** The description given to kivoInit(), empty before. */
const char *kivoDescription();
