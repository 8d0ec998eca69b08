// SPDX-License-Identifier: GPL-3.0-or-later
#include "localpeer.h"

#include "kivologging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Wire format: a 32-bit big-endian length, the message in UTF-8; the primary
// answers with one acknowledgement byte once it has the whole message.
namespace {

// Decides by a file lock which process is the primary, and carries messages to it over a Unix
// socket. The constructor picks the folder and the file names; isClient() then takes the lock,
// binds the socket and remembers its answer. In a client, sendMessage() connects, writes one frame
// and waits for the acknowledgement. In the primary, startReceiving() runs receive() on a thread,
// which accepts connections, gathers their bytes and queues messageReceived() to the object's own
// thread. That thread shares m_serverFd and m_wakeFd with the object, so the destructor tells it
// to end before closing them.
constexpr quint32 MaxMessageSize = 1 << 20;
constexpr char Acknowledgement = 'A';
constexpr int RetryIntervalMs = 5;
// A sender writes its message right after connecting; one that keeps a
// connection open without finishing it only holds a file descriptor.
constexpr int MessageDeadlineMs = 2000;
constexpr int MaxPendingConnections = 64;
// Out of file descriptors, the listening socket stays readable: wait instead of spinning.
constexpr int AcceptPauseMs = 100;

QString executablePath()
{
    const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return path.isEmpty() ? QStringLiteral("kivo-start-menu") : path;
}

bool isPrivateDir(const QString &path)
{
    struct stat info;
    // lstat() does not follow a symbolic link, so a link fails S_ISDIR whatever it points to. Mode
    // 0700 & 077 is 0 and passes; 0750 & 077 is 050 and fails.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The result of mkdir() is ignored because the folder may exist from an earlier start;
// isPrivateDir() judges whatever is there now.
bool makePrivateDir(const QString &path)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return isPrivateDir(path);
}

// The user's runtime folder, or where the session has none, a private folder
// in the user's cache folder: one under the shared temporary folder could be
// taken first by another user.
QString privateDir(QString *fallback)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDir(runtime)) {
        return runtime;
    }
    // The fallback is filled in only from here on, so it stays empty when the runtime folder is
    // used; isClient() compares it with m_dir to tell the two cases apart.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    *fallback = cache + QStringLiteral("/kivo-start-menu/instance");
    if (QDir().mkpath(QFileInfo(*fallback).path()) && makePrivateDir(*fallback)) {
        return *fallback;
    }
    return QString();
}

bool fillAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray encoded = QFile::encodeName(path);
    // The path must leave room for the terminating zero that memset() provides: of the 108 bytes
    // on Linux, 107 can be used.
    if (size_t(encoded.size()) >= sizeof(address->sun_path)) {
        return false;
    }
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Errors and hang-ups count as ready too; the caller's next send() or recv() reports them. After a
// signal the remaining time is worked out anew, so interruptions do not extend the wait.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (result > 0) {
            return true;
        }
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Sends first and polls only when the socket takes nothing, so the deadline holds only on a
// non-blocking descriptor. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE,
// which would end the process by default.
bool writeAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t written = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (written > 0) {
            done += written;
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (!waitFor(fd, POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Holds the descriptor without owning it: the vector copies these objects, so whoever drops a
// connection closes fd explicitly.
struct LocalPeer::Connection
{
    int fd = -1;
    QByteArray buffer;
    QDeadlineTimer deadline;
};

LocalPeer::LocalPeer(QObject *parent)
    : LocalPeer(executablePath(), parent)
{ }

// m_fallbackDir must stay declared before m_dir, since privateDir() writes into it while m_dir is
// being initialised. The hash turns a path of any length into 12 hex digits without a slash, fit
// for a file name.
LocalPeer::LocalPeer(const QString &executable, QObject *parent)
    : QObject(parent)
    , m_dir(privateDir(&m_fallbackDir))
    , m_name(QStringLiteral("kivo-start-menu-")
          + QString::fromLatin1(
              QCryptographicHash::hash(executable.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)))
{ }

LocalPeer::~LocalPeer()
{
    // The write makes the eventfd readable, which ends the loop in receive(). Joining comes before
    // the closes below because that loop still uses both descriptors.
    if (m_receiver.joinable()) {
        const quint64 one = 1;
        if (::write(m_wakeFd, &one, sizeof(one)) == sizeof(one)) {
            m_receiver.join();
        } else {
            m_receiver.detach(); // cannot be told to end; the process is ending
        }
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    // Closing the lock file gives up the lock, so it comes last: otherwise a new primary could
    // bind its socket before the unlink above, which would then remove the new one.
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

QString LocalPeer::socketPath() const
{
    // In /run/user/1000 this makes 14 + 1 + 28 + 7 = 50 bytes, well within what fillAddress()
    // accepts.
    return m_dir + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

bool LocalPeer::isClient()
{
    if (m_decided) {
        return m_client;
    }
    // Set before any attempt, so a failure below is final as well: later calls return m_client,
    // still false.
    m_decided = true;
    if (m_dir.isEmpty()) {
        warn(QStringLiteral("kivo-start-menu: no private folder for the instance socket (%1 is not the user's own); "
                            "every start runs a menu of its own")
                 .arg(m_fallbackDir));
        return false;
    }
    const QByteArray lockPath = QFile::encodeName(m_dir + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    // The lock belongs to the open file, not the process: without O_CLOEXEC a program started from
    // here would inherit it and keep it held after the primary has ended.
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
        qCDebug(LOG_GENERAL) << "Cannot open the instance lock" << lockPath << std::strerror(errno);
        return false;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        m_client = true;
        return true;
    }

    // Primary: whatever socket is there belongs to a primary that has died.
    sockaddr_un address;
    const QString path = socketPath();
    if (!fillAddress(path, &address)) {
        qCDebug(LOG_GENERAL) << "Instance socket path too long:" << path;
        return false;
    }
    ::unlink(address.sun_path);
    // Non-blocking, so that the loop in acceptConnections() gets EAGAIN once the queue is empty
    // instead of hanging the receiving thread.
    m_serverFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // bind() creates the socket file with the umask applied, so it is private from its first
    // moment. The umask is shared by the whole process and is put back at once.
    const mode_t oldMask = ::umask(077);
    const bool bound
        = m_serverFd >= 0 && ::bind(m_serverFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(m_serverFd, SOMAXCONN) != 0) {
        qCDebug(LOG_GENERAL) << "Cannot listen on" << path << std::strerror(errno);
        if (m_serverFd >= 0) {
            ::close(m_serverFd);
            m_serverFd = -1;
        }
    } else if (m_dir == m_fallbackDir) {
        warn(QStringLiteral("kivo-start-menu: XDG_RUNTIME_DIR is not set or not private; the instance socket is in %1")
                 .arg(m_dir));
    }
    return false;
}

void LocalPeer::warn(const QString &message)
{
    // Before any --debug could turn debug output on, and once: only the
    // process that would have been the primary says it.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool LocalPeer::sendMessage(const QString &message, int timeout)
{
    if (!isClient()) {
        return false;
    }
    sockaddr_un address;
    if (!fillAddress(socketPath(), &address)) {
        return false;
    }
    // One deadline covers the connection attempts, the write and the wait for the answer together.
    const QDeadlineTimer deadline(timeout);
    int fd = -1;
    for (;;) {
        // Each attempt takes a new socket, as the state of one whose connect() failed is not
        // specified.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
            break;
        }
        const int error = errno;
        ::close(fd);
        // Not there yet, or still the socket of a primary that died: the new one is starting.
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) || deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(RetryIntervalMs);
    }

    const QByteArray payload = message.toUtf8();
    // The length counts UTF-8 bytes, not characters: a payload of 300 bytes is 0x12C and gives the
    // header 0, 0, 1, 44.
    QByteArray frame(4, '\0');
    const quint32 size = quint32(payload.size());
    frame[0] = char(size >> 24);
    frame[1] = char(size >> 16);
    frame[2] = char(size >> 8);
    frame[3] = char(size);
    frame += payload;
    char answer = 0;
    // The socket becomes non-blocking only now, after connect(), so that writeAll() keeps to the
    // deadline. A primary that drops the message closes without answering; recv() then does not
    // return 1 and the result is false.
    const bool delivered = ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0 && writeAll(fd, frame, deadline)
        && waitFor(fd, POLLIN, deadline) && ::recv(fd, &answer, 1, 0) == 1 && answer == Acknowledgement;
    ::close(fd);
    return delivered;
}

// Does nothing in a client or where listening failed, as m_serverFd is -1 there, nor on a second
// call. The eventfd must exist before the thread starts, because receive() polls it from its first
// round.
void LocalPeer::startReceiving()
{
    if (m_serverFd < 0 || m_receiver.joinable()) {
        return;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        qCDebug(LOG_GENERAL) << "Cannot receive instance messages:" << std::strerror(errno);
        return;
    }
    m_receiver = std::thread([this] { receive(); });
}

void LocalPeer::receive()
{
    std::vector<Connection> connections; // in the order accepted: the oldest first
    std::vector<pollfd> fds;
    // Already expired, so the first round listens for connections.
    QDeadlineTimer acceptPause(0);
    for (;;) {
        // A negative descriptor is left out by poll(): the listening socket while paused.
        fds.assign({{m_wakeFd, POLLIN, 0}, {acceptPause.hasExpired() ? m_serverFd : -1, POLLIN, 0}});
        qint64 timeout = acceptPause.hasExpired() ? -1 : acceptPause.remainingTime();
        for (const Connection &connection : connections) {
            // Same order as in connections, behind the two fixed entries: connection i is fds[i +
            // 2].
            fds.push_back({connection.fd, POLLIN, 0});
        }
        if (!connections.empty()) {
            // All connections get the same time limit, so the oldest expires first and its
            // deadline is enough to bound the wait.
            const qint64 expiry = connections.front().deadline.remainingTime();
            timeout = timeout < 0 ? expiry : qMin(timeout, expiry);
        }
        if (::poll(fds.data(), fds.size(), int(timeout)) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents) {
            break;
        }
        // Goes backwards, so that erasing an entry does not shift the ones still to be visited
        // away from their places in fds.
        for (size_t i = connections.size(); i-- > 0;) {
            bool done = fds[i + 2].revents && readConnection(connections[i]);
            if (!done && connections[i].deadline.hasExpired()) {
                qCDebug(LOG_GENERAL) << "Dropped an instance connection that sent no whole message in time";
                done = true;
            }
            if (done) {
                ::close(connections[i].fd);
                connections.erase(connections.begin() + long(i));
            }
        }
        // Comes last because accepting changes connections, after which its indexes no longer
        // match fds.
        if (fds[1].revents & POLLIN) {
            acceptConnections(connections, acceptPause);
        }
    }
    for (const Connection &connection : connections) {
        ::close(connection.fd);
    }
}

void LocalPeer::acceptConnections(std::vector<Connection> &connections, QDeadlineTimer &pause)
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            const int error = errno;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                // Out of descriptors the listening socket stays readable: wait instead of spinning.
                qCDebug(LOG_GENERAL) << "Instance connections wait:" << std::strerror(error);
                pause.setRemainingTime(AcceptPauseMs);
            }
            return;
        }
        ucred credentials;
        socklen_t length = sizeof(credentials);
        // The kernel supplies these credentials, so the check does not depend on anything the
        // sender writes.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.uid != ::geteuid()) {
            qCDebug(LOG_GENERAL) << "Refused an instance connection from another user";
            ::close(fd);
            continue;
        }
        Connection connection;
        connection.fd = fd;
        connection.deadline.setRemainingTime(MessageDeadlineMs);
        // Often the message is here already; such a connection is finished without taking one of
        // the pending places.
        if (readConnection(connection)) {
            ::close(fd);
            continue;
        }
        // With 64 held, the oldest goes before the new one is added, so the count stays at 64 and
        // the front remains the oldest.
        if (connections.size() >= MaxPendingConnections) {
            // The newest connection is the likeliest to finish its message.
            ::close(connections.front().fd);
            connections.erase(connections.begin());
        }
        connections.push_back(connection);
    }
}

// Drains the socket into the connection's buffer, then looks for a whole frame. A stream may split
// a message anywhere, so false means keep the bytes and call again when more arrive. On true the
// caller closes the descriptor.
bool LocalPeer::readConnection(Connection &connection)
{
    char chunk[4096];
    for (;;) {
        const ssize_t received = ::recv(connection.fd, chunk, sizeof(chunk), 0);
        if (received > 0) {
            connection.buffer.append(chunk, int(received));
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
            break;
        }
        return true; // closed before the message was complete
    }
    const QByteArray &buffer = connection.buffer;
    if (buffer.size() < 4) {
        return false;
    }
    // The casts to uchar matter where char is signed: a byte of 0x80 or more would otherwise
    // spread ones into the higher bits. The bytes 0, 0, 1, 44 give 256 + 44 = 300.
    const quint32 size = quint32(uchar(buffer[0])) << 24 | quint32(uchar(buffer[1])) << 16
        | quint32(uchar(buffer[2])) << 8 | quint32(uchar(buffer[3]));
    // Checked before the sum below, so 4 + size cannot wrap around. Exactly 1048576 bytes are
    // still accepted.
    if (size > MaxMessageSize) {
        qCDebug(LOG_GENERAL) << "Dropped an instance message of" << size << "bytes";
        return true;
    }
    if (quint32(buffer.size()) < 4 + size) {
        return false;
    }
    const QString message = QString::fromUtf8(buffer.constData() + 4, int(size));
    ::send(connection.fd, &Acknowledgement, 1, MSG_NOSIGNAL);
    // This runs on the receiving thread; the queued call carries a copy of the message to the
    // object's thread. The acknowledgement has gone out by then, so it confirms receipt, not
    // handling.
    QMetaObject::invokeMethod(
        this, [this, message] { Q_EMIT messageReceived(message); }, Qt::QueuedConnection);
    return true;
}
