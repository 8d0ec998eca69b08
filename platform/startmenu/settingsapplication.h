// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsmap.h"

#include <QList>
#include <QStringList>

/**
 * An application that the settings tree lists beside the settings modules:
 * a desktop file of the "applications" folders of the XDG data directories
 * that the settings map shows, or, without a record, one that belongs to a
 * YaST group (then under "Other").
 *
 * Never listed: files directly in an "applications/kivodesktop" folder (the
 * desktop's own), files that the menu would not show, and files that only
 * open a settings module ("kcmshell..." or "systemsettings ..." command lines),
 * which the module tree holds already. Where two folders hold the same
 * desktop file, the earlier folder's wins.
 */
struct SettingsApplication
{
    QString path;
    QString name;
    QString icon;
    QString comment;
    QStringList keywords;
    /** The category id it is listed under. */
    QString category;
    /** Its place in the category, lowest first; the largest int when the map gives no weight. */
    int priority = 0;

    /** The applications that @p settings lists, in the order of the folders. Safe on any thread. */
    static QList<SettingsApplication> load(const QHash<QString, SettingsMapRecord> &settings);
    /** The "applications" folders of the XDG data directories that exist. */
    static QStringList applicationDirs();
};
