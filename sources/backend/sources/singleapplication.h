// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class LocalPeer;

/**
 * The application object of the start menu: a QApplication that knows whether
 * it is the user's only start menu and receives the command lines of later
 * starts as messageReceived().
 */
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    /** Takes a peer that has decided already (the front's), or makes one. */
    SingleApplication(int &argc, char **argv, LocalPeer *peer = nullptr);
    ~SingleApplication() override;

    bool isRunning();
    bool sendMessage(const QString &message, int timeout = 5000);

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    LocalPeer *m_peer;
    bool m_ownsPeer;
};
