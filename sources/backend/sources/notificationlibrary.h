// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

/** A persistent notification of one of the menu's own events. */
struct NotificationRequest
{
    QString eventId;
    /** Whose notifyrc describes the event. */
    QString componentName;
    QString title;
    QString text;
    QString iconName;
    QStringList actions;
};

/**
 * Sends @p request through KDE's notifications, whose library
 * (libKivoNotifications.so, loaded with KivoLibrary::symbol()) the menu loads
 * at the first notification rather than at start. @p activated gets the
 * number of the action chosen, 1 for the first; @p closed is called once the
 * notification closes. The caller owns the returned notification: deleting
 * it withdraws the notification.
 */
extern "C" QObject *kivoSendNotification(const NotificationRequest &request,
    const std::function<void(unsigned int)> &activated, const std::function<void()> &closed);
