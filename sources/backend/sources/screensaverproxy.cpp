// SPDX-License-Identifier: GPL-3.0-or-later
#include "screensaverproxy.h"


#include "screensaverinterface.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

// Mirrors the screen saver's state in m_active, from two inputs: the ActiveChanged signal and one
// GetActive call. The signal is connected before the call is sent, so a change in between is not
// missed.
ScreenSaverProxy::ScreenSaverProxy(QObject *parent)
    : QObject(parent)
    , m_interface(new OrgFreedesktopScreenSaverInterface(QStringLiteral("org.freedesktop.ScreenSaver"),
          QStringLiteral("/ScreenSaver"), QDBusConnection::sessionBus(), this))
{
    // A screen saver that starts later is followed too: the signal is matched by the service's name.
    connect(m_interface, &OrgFreedesktopScreenSaverInterface::ActiveChanged, this, &ScreenSaverProxy::onActiveChanged);
    // The call is asynchronous, so construction does not wait for the service; active() is false
    // until an answer or a signal arrives.
    auto *watcher = new QDBusPendingCallWatcher(m_interface->GetActive(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        // An error reply, as when no such service runs, counts as inactive.
        const bool value = reply.isValid() && reply.value();
        m_active = value;
        Q_EMIT activeChanged(value);
        call->deleteLater();
    });
}

bool ScreenSaverProxy::active() const
{
    return m_active;
}

void ScreenSaverProxy::onActiveChanged(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    Q_EMIT activeChanged(active);
}
