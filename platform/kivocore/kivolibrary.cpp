// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivolibrary.h"

#include "kivologging.h"

#include <dlfcn.h>

// Opens the library and looks the name up. The handle is deliberately left open, since closing it
// could invalidate the returned address.
void *KivoLibrary::symbol(const char *library, const char *name)
{
    void *handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void *found = handle ? ::dlsym(handle, name) : nullptr;
    if (!found) {
        qCWarning(LOG_GENERAL) << "Cannot load" << name << "from" << library << ::dlerror();
    }
    return found;
}
