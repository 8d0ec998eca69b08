// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * The libraries under the context menus' Plasma components, loaded on the GUI
 * thread before the first context menu is compiled. QML calls load(), as the
 * singleton "ContextMenuLibraries", before it makes a context menu.
 *
 * The QML engine loads a module's plug-in on its type loader's thread. KDE's
 * XML GUI library, which the Plasma plug-ins link, sets up a watcher of the
 * application object from its start-up code as it is loaded: on that thread
 * the watcher gets no parent and no events, and Qt warns about both.
 */
class ContextMenuLibraries : public QObject
{
    Q_OBJECT
public:
    explicit ContextMenuLibraries(QObject *parent = nullptr);

    /** Loads the libraries once; one that cannot be loaded is warned about, and the plug-ins try it again. */
    Q_INVOKABLE void load();

    /**
     * Loads the library file @p fileName to stay; false, with a warning that
     * names the file and the dynamic loader's reason, when it cannot be loaded.
     */
    static bool loadLibrary(const char *fileName);
};
