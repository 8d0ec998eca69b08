// SPDX-License-Identifier: GPL-3.0-or-later
#include "notificationlibrary.h"

#include <KNotification>

// Turns the request into a KNotification, ties both callbacks to its signals and sends it.
QObject *kivoSendNotification(const NotificationRequest &request, const std::function<void(unsigned int)> &activated,
    const std::function<void()> &closed)
{
    auto *notification = new KNotification(request.eventId, KNotification::Persistent);
    notification->setComponentName(request.componentName);
    notification->setTitle(request.title);
    notification->setText(request.text);
    notification->setIconName(request.iconName);
    notification->setActions(request.actions);
    // KNotification otherwise deletes itself after closing, which would leave the caller's pointer
    // dangling.
    notification->setAutoDelete(false);
    QObject::connect(notification, QOverload<unsigned int>::of(&KNotification::activated), notification, activated);
    QObject::connect(notification, &KNotification::closed, notification, closed);
    // Sent after connecting, so no activation or closing is missed.
    notification->sendEvent();
    return notification;
}
