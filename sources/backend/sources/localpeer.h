// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <thread>
#include <vector>

class QDeadlineTimer;

/**
 * One start menu per user: the first process that asks becomes the primary
 * and receives the messages of all later ones.
 *
 * The primary holds an exclusive lock on a file in the user's runtime folder
 * (or, without one, a private folder in the user's cache folder, said once on
 * standard error) for its whole life and listens on a Unix socket beside it. The lock decides, so two
 * processes started at the same moment end with exactly one primary, and a
 * socket left behind by a crashed primary is replaced by the next one. The
 * socket is readable by its owner only, and connections from another user are
 * refused. A connection must deliver its message within a short deadline, and
 * only the newest few unfinished connections are kept, so idle connections
 * cannot keep others out. The identity is the executable's path, so separate builds of the
 * program do not talk to each other.
 *
 * Needs QtCore only, and no application object until messages are to be
 * received: a second instance can use it before anything else is loaded.
 */
class LocalPeer : public QObject
{
    Q_OBJECT
public:
    explicit LocalPeer(QObject *parent = nullptr);
    /** The peer of the program at @p executable, such as a benchmark's menu. */
    explicit LocalPeer(const QString &executable, QObject *parent = nullptr);
    ~LocalPeer() override;

    /**
     * Whether another process is the primary. The first call decides: when no
     * primary runs, this process becomes it and starts listening.
     */
    bool isClient();

    /**
     * Sends @p message to the primary and waits until it has taken it, at
     * most @p timeout milliseconds. The primary may still be starting, so a
     * refused connection is tried again until then.
     */
    bool sendMessage(const QString &message, int timeout);

    /**
     * Starts delivering messageReceived() from the event loop; needs the
     * application object. Connections that came earlier wait in the socket's
     * queue until then. Messages are taken and acknowledged on a thread of
     * their own, so a sender never waits for a busy event loop; the signal
     * comes on the thread of this object.
     */
    void startReceiving();

    QString socketPath() const;

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    struct Connection;
    void receive();
    void acceptConnections(std::vector<Connection> &connections, QDeadlineTimer &pause);
    /** Reads what arrived; true once the connection is done with. */
    bool readConnection(Connection &connection);
    static void warn(const QString &message);

    QString m_fallbackDir;
    QString m_dir;
    QString m_name;
    int m_lockFd = -1;
    int m_serverFd = -1;
    bool m_decided = false;
    bool m_client = false;
    int m_wakeFd = -1; // tells the receiving thread to end
    std::thread m_receiver;
};
