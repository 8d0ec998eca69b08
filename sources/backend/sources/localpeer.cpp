// SPDX-License-Identifier: GPL-3.0-or-later
#include "localpeer.h"

#include "kivologging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Wire format: a 32-bit big-endian length, the message in UTF-8; the primary
// answers with one acknowledgement byte once it has the whole message.
namespace {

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
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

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
    if (size_t(encoded.size()) >= sizeof(address->sun_path)) {
        return false;
    }
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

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

struct LocalPeer::Connection
{
    int fd = -1;
    QByteArray buffer;
    QSocketNotifier *notifier = nullptr;
    QDeadlineTimer deadline;
};

LocalPeer::LocalPeer(QObject *parent)
    : LocalPeer(executablePath(), parent)
{ }

LocalPeer::LocalPeer(const QString &executable, QObject *parent)
    : QObject(parent)
    , m_dir(privateDir(&m_fallbackDir))
    , m_name(QStringLiteral("kivo-start-menu-")
          + QString::fromLatin1(
              QCryptographicHash::hash(executable.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)))
{ }

LocalPeer::~LocalPeer()
{
    for (const auto &connection : qAsConst(m_connections)) {
        delete connection->notifier;
        ::close(connection->fd);
    }
    delete m_serverNotifier;
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

QString LocalPeer::socketPath() const
{
    return m_dir + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

bool LocalPeer::isClient()
{
    if (m_decided) {
        return m_client;
    }
    m_decided = true;
    if (m_dir.isEmpty()) {
        warn(QStringLiteral("kivo-start-menu: no private folder for the instance socket (%1 is not the user's own); "
                            "every start runs a menu of its own")
                 .arg(m_fallbackDir));
        return false;
    }
    const QByteArray lockPath = QFile::encodeName(m_dir + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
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
    m_serverFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
    const QDeadlineTimer deadline(timeout);
    int fd = -1;
    for (;;) {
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
    QByteArray frame(4, '\0');
    const quint32 size = quint32(payload.size());
    frame[0] = char(size >> 24);
    frame[1] = char(size >> 16);
    frame[2] = char(size >> 8);
    frame[3] = char(size);
    frame += payload;
    char answer = 0;
    const bool delivered = ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0 && writeAll(fd, frame, deadline)
        && waitFor(fd, POLLIN, deadline) && ::recv(fd, &answer, 1, 0) == 1 && answer == Acknowledgement;
    ::close(fd);
    return delivered;
}

void LocalPeer::startReceiving()
{
    if (m_serverFd < 0 || m_serverNotifier) {
        return;
    }
    m_serverNotifier = new QSocketNotifier(m_serverFd, QSocketNotifier::Read);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &LocalPeer::acceptConnections);
    m_expiry = new QTimer(this);
    m_expiry->setSingleShot(true);
    connect(m_expiry, &QTimer::timeout, this, &LocalPeer::dropExpiredConnections);
}

void LocalPeer::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            const int error = errno;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                qCDebug(LOG_GENERAL) << "Instance connections wait:" << std::strerror(error);
                m_serverNotifier->setEnabled(false);
                QTimer::singleShot(
                    AcceptPauseMs, m_serverNotifier, [notifier = m_serverNotifier] { notifier->setEnabled(true); });
            }
            break;
        }
        ucred credentials;
        socklen_t length = sizeof(credentials);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.uid != ::geteuid()) {
            qCDebug(LOG_GENERAL) << "Refused an instance connection from another user";
            ::close(fd);
            continue;
        }
        if (m_connections.size() >= MaxPendingConnections) {
            // The newest connection is the likeliest to finish its message.
            dropConnection(oldestConnection());
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->deadline = QDeadlineTimer(MessageDeadlineMs);
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(connection->notifier, &QSocketNotifier::activated, this, [this, fd] { readConnection(fd); });
        m_connections.insert(fd, connection);
        readConnection(fd);
    }
    scheduleExpiry();
}

int LocalPeer::oldestConnection() const
{
    int oldest = -1;
    qint64 earliest = 0;
    for (const auto &connection : m_connections) {
        const qint64 deadline = connection->deadline.deadline();
        if (oldest < 0 || deadline < earliest) {
            oldest = connection->fd;
            earliest = deadline;
        }
    }
    return oldest;
}

void LocalPeer::scheduleExpiry()
{
    const int oldest = oldestConnection();
    if (oldest < 0) {
        m_expiry->stop();
        return;
    }
    m_expiry->start(int(qMax<qint64>(0, m_connections.value(oldest)->deadline.remainingTime())));
}

void LocalPeer::dropExpiredConnections()
{
    const QList<int> fds = m_connections.keys();
    for (const int fd : fds) {
        if (m_connections.value(fd)->deadline.hasExpired()) {
            qCDebug(LOG_GENERAL) << "Dropped an instance connection that sent no whole message in time";
            dropConnection(fd);
        }
    }
    scheduleExpiry();
}

void LocalPeer::readConnection(int fd)
{
    const std::shared_ptr<Connection> connection = m_connections.value(fd);
    if (!connection) {
        return;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t received = ::recv(fd, chunk, sizeof(chunk), 0);
        if (received > 0) {
            connection->buffer.append(chunk, int(received));
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
            break;
        }
        dropConnection(fd); // closed before the message was complete
        return;
    }
    const QByteArray &buffer = connection->buffer;
    if (buffer.size() < 4) {
        return;
    }
    const quint32 size = quint32(uchar(buffer[0])) << 24 | quint32(uchar(buffer[1])) << 16
        | quint32(uchar(buffer[2])) << 8 | quint32(uchar(buffer[3]));
    if (size > MaxMessageSize) {
        qCDebug(LOG_GENERAL) << "Dropped an instance message of" << size << "bytes";
        dropConnection(fd);
        return;
    }
    if (quint32(buffer.size()) < 4 + size) {
        return;
    }
    const QString message = QString::fromUtf8(buffer.constData() + 4, int(size));
    ::send(fd, &Acknowledgement, 1, MSG_NOSIGNAL);
    dropConnection(fd);
    Q_EMIT messageReceived(message);
}

void LocalPeer::dropConnection(int fd)
{
    const auto connection = m_connections.take(fd);
    if (connection) {
        // The notifier may be the sender of the signal that brought us here.
        connection->notifier->setEnabled(false);
        connection->notifier->deleteLater();
        ::close(fd);
    }
}
