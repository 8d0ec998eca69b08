// SPDX-License-Identifier: GPL-3.0-or-later
#include "searchlibrary.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

// Shared by all SearchLibrary objects in the process, so they agree on the state. It turns true
// only after the types are registered; a failed load() leaves it false, and a later call tries
// again.
bool s_loaded = false;

} // namespace

SearchLibrary::SearchLibrary(QObject *parent)
    : QObject(parent)
{ }

bool SearchLibrary::isLoaded() const
{
    return s_loaded;
}

bool SearchLibrary::load()
{
    if (s_loaded) {
        return true;
    }
    // Found through this library's run path, beside it.
    void *library = ::dlopen("libKivoStartMenuSearch.so", RTLD_NOW | RTLD_GLOBAL);
    const auto registerTypes = library ? reinterpret_cast<decltype(&kivoStartMenuRegisterSearchTypes)>(
                                   ::dlsym(library, "kivoStartMenuRegisterSearchTypes"))
                                       : nullptr;
    if (!registerTypes) {
        std::fprintf(stderr, "kivo-start-menu: the search cannot be loaded: %s\n", ::dlerror());
        return false;
    }
    // Runs before the flag and the signal, so that handlers of loadedChanged() can already create
    // the search types.
    registerTypes();
    s_loaded = true;
    Q_EMIT loadedChanged();
    return true;
}
