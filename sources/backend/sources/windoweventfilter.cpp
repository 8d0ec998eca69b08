// SPDX-License-Identifier: GPL-3.0-or-later
#include "windoweventfilter.h"

#include <QExposeEvent>

bool WindowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // Every hiding of a shown window comes back from the window system
        // as one "no longer exposed", possibly after the next showing.
        ++m_hidingsToCome;
    } else if (event->type() == QEvent::Show) {
        m_showing = true;
    } else if (event->type() == QEvent::Expose && event->spontaneous()
        && static_cast<QExposeEvent *>(event)->region().isNull()) {
        const bool ownHiding = m_hidingsToCome > 0;
        if (ownHiding) {
            --m_hidingsToCome;
        }
        if (!ownHiding || !m_showing) {
            Q_EMIT close();
        }
    }
    if (event->type() == QEvent::Hide) {
        m_showing = false;
    }
    return QObject::eventFilter(watched, event);
}
