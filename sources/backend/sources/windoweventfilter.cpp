// SPDX-License-Identifier: GPL-3.0-or-later
#include "windoweventfilter.h"

#include <QExposeEvent>

bool WindowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        m_exposedSinceShown = false;
    } else if (event->type() == QEvent::Expose && event->spontaneous()) {
        // A null region means that no part of the window is exposed any more.
        if (!static_cast<QExposeEvent *>(event)->region().isNull()) {
            m_exposedSinceShown = true;
        } else if (m_exposedSinceShown) {
            // Cleared before the signal, so further empty expose events stay silent until the
            // window is exposed again.
            m_exposedSinceShown = false;
            Q_EMIT close();
        }
    }
    return QObject::eventFilter(watched, event);
}
