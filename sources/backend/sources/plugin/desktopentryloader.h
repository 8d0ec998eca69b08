// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entry.h"

#include <QStringList>
#include <QVariantHash>

class KivoDesktopEntry;

/** Rows read from folders of desktop files: the favorites and the places. */
namespace Utils {

/** A desktop file that a menu may show: loaded, valid, and passing the display checks for Kivo. */
bool isShownDesktopEntry(const KivoDesktopEntry &file);

/**
 * The desktop files that @p dirs hold, through all levels of subfolders and
 * following links, hidden ones left out, in the order of the walk; the
 * desktop's overrides applied. Files that are not to be shown are skipped. A
 * link without an icon gets the icon of its target's MIME type. Out of tree
 * mode each entry's categoryId is the name of the last folder walked into
 * (from its ".directory" file). Safe on any thread.
 */
QList<Entry> loadDesktopEntries(bool treeMode, const QStringList &dirs);

/**
 * A collector's result for the desktop files of @p dir (see
 * EntryModel::CollectorTask): "entries" and "watchPaths" (the folder).
 * @param arguments "treeMode" (bool, false when missing)
 */
QVariantHash collectDesktopEntries(const QVariantHash &arguments, const QString &dir);

} // namespace Utils
