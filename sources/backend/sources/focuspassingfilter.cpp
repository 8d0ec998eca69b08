// SPDX-License-Identifier: GPL-3.0-or-later
#include "focuspassingfilter.h"

#include "focusannouncer.h"

#include <QQuickItem>
#include <QQuickWindow>

QQuickItem *FocusPassingFilter::item() const
{
    return m_item;
}

void FocusPassingFilter::setItem(QQuickItem *item)
{
    if (m_item == item) {
        return;
    }
    if (m_item) {
        m_item->removeEventFilter(this);
    }
    m_item = item;
    if (item) {
        item->installEventFilter(this);
    }
    Q_EMIT itemChanged();
}

bool FocusPassingFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item || event->type() != QEvent::FocusIn) {
        return false;
    }
    // The item's own handler would announce it; the focus moves on after this event, if at all.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_item && m_item->window() && m_item->window()->activeFocusItem() == m_item) {
                FocusAnnouncer::announce(m_item);
            }
        },
        Qt::QueuedConnection);
    return true;
}
