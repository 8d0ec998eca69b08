// SPDX-License-Identifier: GPL-3.0-or-later
#include "baloomonitor.h"

#include "baloodbus.h"
#include "kivologging.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

// Mirrors the indexer's state in m_state from three sources: the scheduler's signal, an
// asynchronous property read, and changes of the service's owner on the bus. They all end in
// setState(), which emits only when the value differs. Without a session bus the constructor stops
// early and the state stays Unavailable.
BalooMonitor::BalooMonitor(QObject *parent)
    : QObject(parent)
    , m_scheduler(BalooDBus::scheduler())
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        return;
    }
    connect(m_scheduler.get(), &OrgKdeBalooSchedulerInterface::stateChanged, this, &BalooMonitor::setState);
    // A restarted indexer starts afresh; one that ends leaves no state.
    auto *watcher = new QDBusServiceWatcher(
        BalooDBus::Service, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            // An empty new owner means that the name has left the bus; a start or a takeover names
            // an owner and asks for the state again.
            if (newOwner.isEmpty()) {
                setState(Unavailable);
            } else {
                fetchState();
            }
        });
    fetchState();
}

// Defined here because the header only declares the proxy class, and unique_ptr needs the full
// type to delete it.
BalooMonitor::~BalooMonitor() = default;

int BalooMonitor::state() const
{
    return m_state;
}

void BalooMonitor::fetchState()
{
    // The proxy's property getter would wait for the indexer; ask for the value instead.
    QDBusMessage get = QDBusMessage::createMethodCall(BalooDBus::Service, BalooDBus::SchedulerPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << m_scheduler->interface() << QStringLiteral("state");
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            // A failed read leaves m_state as it was.
            qCDebug(LOG_GENERAL) << "File indexer not available:" << reply.error().message();
        } else {
            setState(reply.value().variant().toInt());
        }
        call->deleteLater();
    });
}

void BalooMonitor::setState(int state)
{
    if (m_state != state) {
        m_state = state;
        Q_EMIT stateChanged(state);
    }
}
