// SPDX-License-Identifier: GPL-3.0-or-later
#include "actionlist.h"

#include <QCoreApplication>

namespace {

// Builds context menus out of plain variant maps and lists. makeItem() forms the keys that actions
// and submenus have in common, while titles and separators carry fewer keys and bypass it. The
// shared items are put together from these: makeEntryActionList() joins the "Add to:" submenu, a
// separator and the properties item, with labels looked up at run time in the caller's context.
// The action ids set here are compared as strings when an item is triggered, so both sides must
// spell them alike.
QVariantMap makeItem(
    const QString &type, const QString &label, const QString &icon, const QString &actionId, const QVariant &argument)
{
    QVariantMap item{
        {QStringLiteral("type"), type},
        {QStringLiteral("text"), label},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("actionId"), actionId},
    };
    // The test is for validity, not for emptiness: an argument of 0 or an empty string is valid
    // and gets its key, a default QVariant() does not.
    if (argument.isValid()) {
        item.insert(QStringLiteral("actionArgument"), argument);
    }
    return item;
}

// The labels are translated in the context of the model that builds the
// list; lupdate finds them there through these marks.
[[maybe_unused]] const char *const ExtractedLabels[] = {
    QT_TRANSLATE_NOOP("EntryModel", "Add to:"),
    QT_TRANSLATE_NOOP("EntryModel", "Favorites"),
    QT_TRANSLATE_NOOP("EntryModel", "Desktop"),
    QT_TRANSLATE_NOOP("EntryModel", "Taskbar"),
    QT_TRANSLATE_NOOP("EntryModel", "Autostart"),
    QT_TRANSLATE_NOOP("EntryModel", "Properties"),
    QT_TRANSLATE_NOOP("PlacesModel", "Add to:"),
    QT_TRANSLATE_NOOP("PlacesModel", "Favorites"),
    QT_TRANSLATE_NOOP("PlacesModel", "Desktop"),
    QT_TRANSLATE_NOOP("PlacesModel", "Taskbar"),
    QT_TRANSLATE_NOOP("PlacesModel", "Autostart"),
    QT_TRANSLATE_NOOP("PlacesModel", "Properties"),
    QT_TRANSLATE_NOOP("FavoritesModel", "Add to:"),
    QT_TRANSLATE_NOOP("FavoritesModel", "Desktop"),
    QT_TRANSLATE_NOOP("FavoritesModel", "Taskbar"),
    QT_TRANSLATE_NOOP("FavoritesModel", "Autostart"),
    QT_TRANSLATE_NOOP("FavoritesModel", "Properties"),
    QT_TRANSLATE_NOOP("ParametersModel", "Add to:"),
    QT_TRANSLATE_NOOP("ParametersModel", "Favorites"),
    QT_TRANSLATE_NOOP("ParametersModel", "Desktop"),
    QT_TRANSLATE_NOOP("ParametersModel", "Taskbar"),
    QT_TRANSLATE_NOOP("ParametersModel", "Autostart"),
    QT_TRANSLATE_NOOP("ParametersModel", "Properties"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Add to:"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Favorites"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Desktop"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Taskbar"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Autostart"),
    QT_TRANSLATE_NOOP("RecentUsageModel", "Properties"),
    // Search results name the submenu and the properties item themselves.
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Favorites"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Desktop"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Taskbar"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Autostart"),
};

// The context and text reach translate() as variables, which lupdate cannot follow, hence the
// table of marks above. When no translation is found, the English text itself comes back.
QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

namespace Utils {

QVariantMap makeActionItem(const QString &label, const QString &icon, const QString &actionId, const QVariant &argument)
{
    return makeItem(QStringLiteral("action"), label, icon, actionId, argument);
}

QVariantMap makeSubmenuItem(const QString &label, const QString &icon, const QString &actionId,
    const QVariantList &subActions, const QVariant &argument)
{
    QVariantMap item = makeItem(QStringLiteral("submenu"), label, icon, actionId, argument);
    // Set even for an empty list, so that a submenu can be told from an action by this key too.
    item.insert(QStringLiteral("subActions"), subActions);
    return item;
}

QVariantMap makeTitleItem(const QString &label)
{
    // Without an "actionId" a title has nothing to trigger.
    return {{QStringLiteral("type"), QStringLiteral("title")}, {QStringLiteral("text"), label}};
}

QVariantMap makeSeparatorItem()
{
    return {{QStringLiteral("type"), QStringLiteral("separator")}};
}

QVariantMap makeAddToItem(const char *context, AddToFavorites favorites)
{
    QVariantList targets;
    // With Favorites offered the submenu has four targets and this one comes first; left out, it
    // has three and starts with Desktop.
    if (favorites == AddToFavorites::Offered) {
        targets << makeActionItem(
            tr(context, "Favorites"), QStringLiteral("favorites-symbolic"), QStringLiteral("addToFavorites"));
    }
    // These ids are the ones that triggerEntryAction() and triggerKcmAction() compare with; a
    // renamed id would make both return false.
    targets << makeActionItem(
        tr(context, "Desktop"), QStringLiteral("user-desktop-symbolic"), QStringLiteral("addToDesktop"))
            << makeActionItem(
                   tr(context, "Taskbar"), QStringLiteral("user-taskbar-symbolic"), QStringLiteral("addToTaskbar"))
            << makeActionItem(tr(context, "Autostart"), QStringLiteral("kivo-admin-autostart-symbolic"),
                   QStringLiteral("addToAutostart"));
    // The submenu's own id, "addTo", matches no branch of those two functions; the work is named
    // by the targets inside it.
    return makeSubmenuItem(
        tr(context, "Add to:"), QStringLiteral("edit-add-symbolic"), QStringLiteral("addTo"), targets);
}

QVariantMap makePropertiesItem(const char *context)
{
    return makeActionItem(
        tr(context, "Properties"), QStringLiteral("document-properties-symbolic"), QStringLiteral("properties"));
}

QVariantList makeEntryActionList(const char *context)
{
    // The default argument applies here, so Favorites is offered. A list without it has to be put
    // together from the single items.
    return {makeAddToItem(context), makeSeparatorItem(), makePropertiesItem(context)};
}

} // namespace Utils
