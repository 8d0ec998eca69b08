// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/** Whether disabling removes the user's autostart entry rather than hiding it. */
struct KivoDeleteIfDisabled
{
    explicit constexpr KivoDeleteIfDisabled(bool value)
        : value(value)
    { }
    bool value;
};

/**
 * Starts an application at login, or stops doing so, through the XDG
 * autostart folder (GetKivoDir(KivoDirAutostart)).
 *
 * Enabling puts a copy of the application's desktop file there, under the
 * same file name, replacing an earlier entry. Disabling removes that entry, or
 * marks it Hidden when @p deleteIfDisabled is false, so that it also masks a
 * system-wide entry of the same name.
 *
 * @param desktopFilePath the application's desktop file, UTF-8
 * @param error if not null, why it failed
 * @return whether the autostart folder now says what was asked
 */
bool kivoEnableAutostart(
    const char *desktopFilePath, bool enable, QString *error, KivoDeleteIfDisabled deleteIfDisabled);
