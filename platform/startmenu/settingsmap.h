// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

/** How the settings tree lists one settings application. */
struct SettingsMapRecord
{
    /** Whether the application is listed at all. */
    bool show = false;
    /** The id of the category it is listed under. */
    QString category;
    /** The category to use when category is empty. */
    QString fallbackCategory;
    /** Position among the category's items, lower first; 0 puts it last. */
    int weight = 0;
};

/**
 * The settings applications of the desktop: which ordinary applications the
 * settings tree lists, and where.
 *
 * Read from "kivo-start-menu/settingsmaprc" of the XDG data directories (the
 * first one found), one group per application named after its desktop file
 * without the ".desktop", with the keys Show, Category, FallbackCategory and
 * Weight.
 */
class SettingsMap
{
public:
    /** The records, keyed by the desktop files' names without extension; empty without a file. */
    static QHash<QString, SettingsMapRecord> loadSettingsMap();
};
