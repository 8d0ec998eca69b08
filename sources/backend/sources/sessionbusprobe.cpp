// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbusprobe.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char *const AddressVariable = "DBUS_SESSION_BUS_ADDRESS";

QString s_noBusReason;

// A unix socket address of a D-Bus address entry ("unix:path=..." or
// "unix:abstract=..."); false for other kinds.
bool socketAddress(const QByteArray &entry, sockaddr_un *address, socklen_t *length)
{
    if (!entry.startsWith("unix:")) {
        return false;
    }
    for (const QByteArray &pair : entry.mid(5).split(',')) {
        const int equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || equals < 0 || value.size() + 1 > int(sizeof address->sun_path)) {
            continue;
        }
        std::memset(address, 0, sizeof *address);
        address->sun_family = AF_UNIX;
        std::memcpy(address->sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
        *length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(value.size()) + 1);
        return true;
    }
    return false;
}

enum class Answer { None, Silent, Answered };

// Connects to @p entry and asks it to authenticate, as the D-Bus library does first.
Answer ask(const QByteArray &entry, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!socketAddress(entry, &address, &length)) {
        return Answer::Answered; // not ours to open: the D-Bus library tries it
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Answer::Answered;
    }
    Answer answer = Answer::None; // nothing listens: the library goes on to the next entry, or fails
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0) {
        const QByteArray request
            = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
        pollfd readable{fd, POLLIN, 0};
        // An answer, an error or the daemon hanging up: none of them waits.
        answer = ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()
                || ::poll(&readable, 1, int(deadline.remainingTime())) > 0
            ? Answer::Answered
            : Answer::Silent;
    } else if (errno == EAGAIN) {
        answer = Answer::Silent; // a daemon that does not even take connections
    }
    ::close(fd);
    return answer;
}

} // namespace

bool SessionBusProbe::answers(int timeoutMs)
{
    QByteArray addresses = qgetenv(AddressVariable);
    if (addresses.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFile::exists(QFile::decodeName(runtime) + QStringLiteral("/bus"))) {
            return true; // the library looks for a bus to start then, which it does not wait for
        }
        addresses = "unix:path=" + runtime + "/bus";
    }
    const QDeadlineTimer deadline(timeoutMs);
    // The library takes the first entry that it can connect to.
    for (const QByteArray &entry : addresses.split(';')) {
        switch (ask(entry.trimmed(), deadline)) {
        case Answer::Answered:
            return true;
        case Answer::Silent:
            s_noBusReason = QStringLiteral("the session bus at %1 does not answer").arg(QString::fromLocal8Bit(entry));
            return false;
        case Answer::None:
            break;
        }
    }
    return true;
}

void SessionBusProbe::connectToNoBus()
{
    const QByteArray addresses = qgetenv(AddressVariable);
    const bool wasSet = qEnvironmentVariableIsSet(AddressVariable);
    // The one connection that Qt keeps for the process fails at once on this address.
    qputenv(AddressVariable, "disabled:");
    QDBusConnection::sessionBus();
    if (wasSet) {
        qputenv(AddressVariable, addresses);
    } else {
        qunsetenv(AddressVariable);
    }
    if (s_noBusReason.isEmpty()) {
        s_noBusReason = QStringLiteral("the session bus does not answer");
    }
}

QString SessionBusProbe::noBusReason()
{
    return s_noBusReason;
}
