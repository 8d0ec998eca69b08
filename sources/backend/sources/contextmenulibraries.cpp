// SPDX-License-Identifier: GPL-3.0-or-later
#include "contextmenulibraries.h"

#include "kivologging.h"

#include <dlfcn.h>

ContextMenuLibraries::ContextMenuLibraries(QObject *parent)
    : QObject(parent)
{ }

void ContextMenuLibraries::load()
{
    static const bool loaded = loadLibrary("libKF5XmlGui.so.5");
    Q_UNUSED(loaded)
}

bool ContextMenuLibraries::loadLibrary(const char *fileName)
{
    // Never closed: the plug-ins that link it find it loaded. The dynamic
    // loader's own reason, not QLibrary's, which reports only its last guess
    // of a file name.
    if (::dlopen(fileName, RTLD_LAZY | RTLD_LOCAL)) {
        return true;
    }
    qCWarning(LOG_GENERAL).nospace() << "Cannot load the context menus' library " << fileName << ": " << ::dlerror();
    return false;
}
