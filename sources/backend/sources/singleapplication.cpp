// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleapplication.h"

#include "localpeer.h"

// Passes the peer's messages on as its own signal, connected before a non-client peer starts
// receiving, so none goes unheard.
SingleApplication::SingleApplication(int &argc, char **argv, LocalPeer *peer)
    : QApplication(argc, argv)
{
    connect(peer, &LocalPeer::messageReceived, this, &SingleApplication::messageReceived);
    if (!peer->isClient()) {
        peer->startReceiving();
    }
}
