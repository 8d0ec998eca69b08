// SPDX-License-Identifier: GPL-3.0-or-later
#include "instancesocket.h"

#include <QDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Finds sockets by name pattern in the runtime folder and tries to connect to each one. The first
// accepted connection answers true; no match or only refusals give false.
bool instanceListens()
{
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QStringList sockets =
        runtime.entryList({QStringLiteral("kivo-start-menu-*.socket")}, QDir::System | QDir::Hidden);
    for (const QString &name : sockets) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(runtime.filePath(name)).constData(), sizeof(address.sun_path));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket file can outlive the process that bound it, so only a successful connect counts
        // as listening.
        const bool listening = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (listening) {
            return true;
        }
    }
    return false;
}
