// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleapplication.h"

#include "localpeer.h"

SingleApplication::SingleApplication(int &argc, char **argv, LocalPeer *peer)
    : QApplication(argc, argv)
    , m_peer(peer ? peer : new LocalPeer)
    , m_ownsPeer(!peer)
{
    connect(m_peer, &LocalPeer::messageReceived, this, &SingleApplication::messageReceived);
    if (!m_peer->isClient()) {
        m_peer->startReceiving();
    }
}

SingleApplication::~SingleApplication()
{
    if (m_ownsPeer) {
        delete m_peer;
    }
}

bool SingleApplication::isRunning()
{
    return m_peer->isClient();
}

bool SingleApplication::sendMessage(const QString &message, int timeout)
{
    return m_peer->sendMessage(message, timeout);
}
