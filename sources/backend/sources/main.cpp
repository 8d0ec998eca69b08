// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's front. Every click on the taskbar's menu button starts it,
// so the road of a second instance links QtCore alone: it finds the running
// menu, answers --help and forwards the command line. Only the first instance
// loads the user interface library.

#include "commandserver.h"
#include "kivoinit.h"
#include "localpeer.h"

#include <QCoreApplication>

#include <cstdio>
#include <dlfcn.h>

namespace {

constexpr int SendTimeoutMs = 5000;

int forwardToRunningInstance(int argc, char **argv, LocalPeer &peer)
{
    QCoreApplication app(argc, argv);
    kivoInit("1.0.0", "Kivo search panel\nKivo search panel application");
    CommandServer commandServer;
    commandServer.parseArguments(QCoreApplication::arguments());
    peer.sendMessage(CommandServer::joinArguments(QCoreApplication::arguments()), SendTimeoutMs);
    return 0;
}

int runFirstInstance(int argc, char **argv, LocalPeer &peer)
{
    // Found through the executable's run path, beside it in the build tree.
    void *library = ::dlopen("libKivoStartMenuBackend.so", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        std::fprintf(stderr, "kivo-start-menu: cannot load the user interface: %s\n", ::dlerror());
        return 1;
    }
    using Entry = int (*)(int &, char **, LocalPeer *);
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, "kivoStartMenuRunFirstInstance"));
    if (!entry) {
        std::fprintf(stderr, "kivo-start-menu: %s\n", ::dlerror());
        return 1;
    }
    return entry(argc, argv, &peer);
}

} // namespace

int main(int argc, char **argv)
{
    LocalPeer peer;
    if (peer.isClient()) {
        return forwardToRunningInstance(argc, argv, peer);
    }
    return runFirstInstance(argc, argv, peer);
}
