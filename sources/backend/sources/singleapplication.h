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
    /** Takes the front's peer, which has decided already; it stays the front's. */
    SingleApplication(int &argc, char **argv, LocalPeer *peer);

Q_SIGNALS:
    void messageReceived(const QString &message);
};
