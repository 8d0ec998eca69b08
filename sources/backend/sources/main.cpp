// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's front. Every click on the taskbar's menu button starts it,
// so the road of a second instance links QtCore alone: it answers --help and
// a parse error, finds the running menu and forwards the command line. Only
// the first instance loads the user interface library, and only where there
// is a display to show it on.

#include "commandserver.h"
#include "kivoinit.h"
#include "kivostartmenu_version.h"
#include "localpeer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <optional>

namespace {

constexpr int SendTimeoutMs = 5000;

// Where the interface's platform needs a display server, whether one is named.
// Qt 5 takes X11 unless QT_QPA_PLATFORM names another platform.
bool hasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    if (platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))) {
        return !qEnvironmentVariableIsEmpty("DISPLAY");
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return QFileInfo::exists(socket.startsWith(QLatin1Char('/'))
                ? socket
                : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + socket);
    }
    return true; // offscreen, minimal and the like
}

void doNothing(int) { }

// The taskbar that started the menu, and with it the reader of the menu's
// output, may be gone: a write would end the menu with SIGPIPE at the next
// message it prints, and a second instance before it forwards its command
// line. Caught rather than ignored: an ignored signal would stay ignored in
// the programs the menu starts.
void surviveOutputWithoutReader()
{
    struct sigaction action = {};
    action.sa_handler = doNothing;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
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
    surviveOutputWithoutReader();
    // The parser's texts need an application object; the interface makes one
    // of its own, so this one lives only until the instance is decided.
    std::optional<QCoreApplication> front(std::in_place, argc, argv);
    kivoInit(
        KIVO_START_MENU_VERSION_STRING, QT_TRANSLATE_NOOP("main", "Kivo search panel\nKivo search panel application"));
    const QStringList arguments = QCoreApplication::arguments();
    CommandServer commandServer;
    commandServer.parseArguments(arguments); // answers --help, reports a parse error

    LocalPeer peer;
    if (peer.isClient()) {
        if (!peer.sendMessage(CommandServer::joinArguments(arguments), SendTimeoutMs)) {
            std::fprintf(stderr,
                "kivo-start-menu: the running menu did not answer within %d ms; the command line may be lost\n",
                SendTimeoutMs);
        }
        return 0;
    }
    if (commandServer.quitRequested()) {
        return 0; // no menu runs that could end
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "kivo-start-menu: no display to show the menu on (DISPLAY is not set)\n");
        return 1;
    }
    front.reset();
    return runFirstInstance(argc, argv, peer);
}
