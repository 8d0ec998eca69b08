// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusannouncer.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

QQuickWindow *FocusAnnouncer::window() const
{
    return m_window;
}

void FocusAnnouncer::setWindow(QQuickWindow *window)
{
    if (m_window == window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    m_shown = window && window->isVisible() && !window->isExposed();
    if (window) {
        window->installEventFilter(this);
    }
    Q_EMIT windowChanged();
}

void FocusAnnouncer::announce(QQuickItem *item)
{
    if (!QAccessible::isActive()) {
        return;
    }
    for (; item; item = item->parentItem()) {
        if (QAccessible::queryAccessibleInterface(item)) {
            QAccessibleEvent event(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

bool FocusAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        m_shown = true;
        break;
    case QEvent::Expose:
        // Still active from before it was hidden: no activation follows.
        if (m_shown && m_window->isExposed()) {
            m_shown = false;
            if (m_window->isActive()) {
                QMetaObject::invokeMethod(
                    this, [this] { announce(m_window ? m_window->activeFocusItem() : nullptr); }, Qt::QueuedConnection);
            }
        }
        break;
    case QEvent::FocusIn:
        m_shown = false;
        // Looked at once the activation is over: Qt has announced a focus that it moved.
        QMetaObject::invokeMethod(
            this,
            [this, before = QPointer<QQuickItem>(m_window->activeFocusItem())] {
                if (m_window && m_window->isActive() && before && m_window->activeFocusItem() == before) {
                    announce(before);
                }
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}
