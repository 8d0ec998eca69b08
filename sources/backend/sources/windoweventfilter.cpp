// SPDX-License-Identifier: GPL-3.0-or-later
#include "windoweventfilter.h"

#include <QExposeEvent>

bool WindowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        ++m_ownUnmaps[watched];
    } else if (event->type() == QEvent::Expose && event->spontaneous()
        && static_cast<QExposeEvent *>(event)->region().isNull()) {
        int &ownUnmaps = m_ownUnmaps[watched];
        if (ownUnmaps > 0) {
            --ownUnmaps;
        } else {
            Q_EMIT close();
        }
    }
    return QObject::eventFilter(watched, event);
}
