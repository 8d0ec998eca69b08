// SPDX-License-Identifier: GPL-3.0-or-later
#include "entryactions.h"

#include "kivodirs.h"
#include "startmenuupdate.h"
#include "startmenuutils.h"
#include "updatemode.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Maps the action ids of context menus to the work behind them, for desktop files in
// triggerEntryAction() and for settings modules in triggerKcmAction(). The first copies existing
// files, the second writes new shortcuts, since a module is known by its id, name and icon. Both
// return true once the id is known, even if the work then fails; a failed copy is reported to the
// user separately.
bool isUpdateActionFile(const QString &path)
{
    return path == QLatin1String("/usr/share/kivo-start-menu/actions/reboot-update-available.desktop")
        || path == QLatin1String("/usr/share/kivo-start-menu/actions/shutdown-update-available.desktop");
}

void copyToDirectory(const QString &path, int dirId)
{
    // With an empty path the target would be the folder itself with a slash at its end. The action
    // still counts as handled.
    if (path.isEmpty()) {
        return;
    }
    const QString target = Utils::kivoDir(dirId) + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!Utils::copyFile(path, target, Utils::CopyMode::KeepExisting)) {
        // The two-argument arg() fills both places in one pass, so a "%2" within the path is not
        // taken for a placeholder.
        Utils::reportFailure(QCoreApplication::translate("EntryModel", "Failed to copy %1 to %2").arg(path, target));
    }
}

// A shortcut that opens a settings module, in a folder that is created when missing (a new
// user has no autostart folder yet).
void createKcmShortcutIn(const QString &directory, const QString &module, const QString &name, const QString &icon)
{
    // mkpath() also succeeds when the folder is there already, so no check is needed before it.
    QDir().mkpath(directory);
    Utils::createKcmShortcut(name, module, directory, icon);
}

} // namespace

namespace Utils {

bool triggerEntryAction(const QString &actionId, const QString &entryPath)
{
    // Copies, the properties dialog and the opener get the application's own
    // file, never the menu directory's link to it.
    const QString path = StartMenuUtils::installedDesktopFile(entryPath);
    if (actionId == QLatin1String("addToFavorites")) {
        addToFavorites(path);
    } else if (actionId == QLatin1String("addToDesktop")) {
        copyToDirectory(path, KivoDirDesktop);
    } else if (actionId == QLatin1String("addToTaskbar")) {
        copyToDirectory(path, KivoDirTaskbar);
    } else if (actionId == QLatin1String("addToAutostart")) {
        createAutostartShortcut(path);
    } else if (actionId == QLatin1String("rename") || actionId == QLatin1String("properties")) {
        startDetached(QStringLiteral("kivo-props"), {QStringLiteral("-s"), path});
    } else if (actionId == QLatin1String("editmenu")) {
        startDetached(QStringLiteral("kivo-menuedit"), {StartMenuUtils::menuDir()});
    } else if (actionId == QLatin1String("run")) {
        // The file is compared by its full resolved path, so a copy of it elsewhere, such as on
        // the desktop, just opens. The update is activated before the file is opened, because
        // opening it is what starts the action.
        if (isUpdateActionFile(path) && UpdateMode::instance()->isUpdateAvailable()) {
            StartMenuUtils::activateAvailableUpdate();
        }
        openPath(path);
    } else {
        // Reached by an empty id as well as by an unknown one; nothing has been started or copied
        // by then.
        return false;
    }
    return true;
}

bool triggerKcmAction(const QString &actionId, const QString &module, const QString &name, const QString &icon)
{
    if (actionId == QLatin1String("addToFavorites")) {
        // The default favorites are created before the new shortcut is written to their folder.
        createDefaultFavorites();
        createKcmShortcutIn(favoritesDir(), module, name, icon);
    } else if (actionId == QLatin1String("addToDesktop")) {
        createKcmShortcutIn(kivoDir(KivoDirDesktop) + QLatin1Char('/'), module, name, icon);
    } else if (actionId == QLatin1String("addToTaskbar")) {
        createKcmShortcutIn(kivoDir(KivoDirTaskbar) + QLatin1Char('/'), module, name, icon);
    } else if (actionId == QLatin1String("addToAutostart")) {
        createKcmShortcutIn(kivoDir(KivoDirAutostart) + QLatin1Char('/'), module, name, icon);
    } else if (actionId == QLatin1String("properties")) {
        // The dialog gets the bare module id here, where an entry passes a file path.
        startDetached(QStringLiteral("kivo-props"), {QStringLiteral("-s"), module});
    } else if (actionId == QLatin1String("run")) {
        runKcm(module, name, icon);
    } else {
        // "rename" and "editmenu" end here too, as they apply to menu entries alone.
        return false;
    }
    return true;
}

} // namespace Utils
