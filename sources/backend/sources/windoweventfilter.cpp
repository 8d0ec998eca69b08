// SPDX-License-Identifier: GPL-3.0-or-later
#include "windoweventfilter.h"

#include <QExposeEvent>

bool WindowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && event->spontaneous()
        && static_cast<QExposeEvent *>(event)->region().isNull()) {
        Q_EMIT close();
    }
    return QObject::eventFilter(watched, event);
}
