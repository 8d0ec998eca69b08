// SPDX-License-Identifier: GPL-3.0-or-later
#include "screensaverproxy.h"

#include "kivologging.h"
#include "screensaverinterface.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenSaverProxy::ScreenSaverProxy(QObject *parent)
    : QObject(parent)
    , m_interface(new OrgFreedesktopScreenSaverInterface(Service, Path, QDBusConnection::sessionBus(), this))
{
    auto *watcher = new QDBusPendingCallWatcher(m_interface->GetActive(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        const bool value = reply.isValid() && reply.value();
        m_active = value;
        Q_EMIT activeChanged(value);
        call->deleteLater();
    });

    if (!QDBusConnection::sessionBus().connect(
            Service, Path, Interface, QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)))) {
        qCDebug(LOG_GENERAL) << "QDBusConnection::sessionBus() cant connect ScreenSaver";
    }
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
