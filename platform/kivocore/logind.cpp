// SPDX-License-Identifier: GPL-3.0-or-later
#include "logind.h"

#include "kivologging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {
// Asks the login manager with a blocking D-Bus call whether suspending is allowed, and turns its
// text answer into 1 or 0.
constexpr int ReplyTimeoutMs = 2000;
}

int dbus_Logind_CanSuspend()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("CanSuspend"));
    // Typed as a string reply, so an answer of any other type is invalid too and ends in 0.
    const QDBusReply<QString> reply = QDBusConnection::systemBus().call(call, QDBus::Block, ReplyTimeoutMs);
    if (!reply.isValid()) {
        qCDebug(LOG_GENERAL) << "The login manager did not answer CanSuspend:" << reply.error().message();
        return 0;
    }
    return reply.value() == QLatin1String("yes") ? 1 : 0;
}
