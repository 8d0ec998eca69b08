// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

/**
 * Action lists: the context menu of a row as a list of maps with the keys
 * "type" ("action", "submenu", "title", "separator"), "text", "icon",
 * "actionId", "actionArgument" and "subActions". A picked item comes back as
 * trigger(row, actionId, actionArgument). A key an item does not carry is
 * absent; "actionArgument" is there only for a valid argument.
 */
namespace Utils {

QVariantMap makeActionItem(
    const QString &label, const QString &icon, const QString &actionId, const QVariant &argument = QVariant());
QVariantMap makeSubmenuItem(const QString &label, const QString &icon, const QString &actionId,
    const QVariantList &subActions, const QVariant &argument = QVariant());
QVariantMap makeTitleItem(const QString &label);
QVariantMap makeSeparatorItem();

/*
 * The items that many models share, with their labels translated in the
 * translation context of the model that builds the list. A model that builds
 * them adds its context to the marks in actionlist.cpp, where lupdate finds
 * the labels.
 */

enum class AddToFavorites { Offered, LeftOut };
/** "Add to:" with "Favorites" (unless left out), "Desktop", "Taskbar" and "Autostart". */
QVariantMap makeAddToItem(const char *context, AddToFavorites favorites = AddToFavorites::Offered);
/** "Properties". */
QVariantMap makePropertiesItem(const char *context);
/** The usual list of a menu entry: "Add to:", a separator, "Properties". */
QVariantList makeEntryActionList(const char *context);

} // namespace Utils
