// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusannouncer.h"

#include <QAccessible>
#include <QGuiApplication>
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
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    m_shown = window && window->isVisible() && !window->isExposed();
    m_announced.clear();
    if (window) {
        window->installEventFilter(this);
        // Qt announces a focus that moves, unless the window is hidden.
        connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
            m_announced = m_window->isVisible() ? m_window->activeFocusItem() : nullptr;
        });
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

void FocusAnnouncer::announceOnce()
{
    QQuickItem *item = m_window && m_window->isActive() ? m_window->activeFocusItem() : nullptr;
    if (item && item != m_announced) {
        m_announced = item;
        announce(item);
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
    case QEvent::Hide:
        m_announced.clear();
        m_shownActive = false;
        break;
    case QEvent::Expose:
        // Still active from before it was hidden: an activation may not follow.
        if (m_shown && m_window->isExposed()) {
            m_shown = false;
            m_shownActive = m_window->isActive();
            if (m_shownActive) {
                QMetaObject::invokeMethod(this, &FocusAnnouncer::announceOnce, Qt::QueuedConnection);
            }
        }
        break;
    case QEvent::FocusOut:
        if (QGuiApplication::focusWindow()) {
            // To a context menu: the focus is announced again when it comes back.
            m_announced.clear();
        } else if (!m_window->isVisible() || m_shownActive) {
            // Qt learns, maybe late, that the window was left when it was hidden. The window
            // keeps its focus for the next showing, where Qt would announce it as it comes back,
            // before the window is active or a second time.
            return true;
        }
        break;
    case QEvent::FocusIn:
        m_shown = false;
        m_shownActive = false;
        // Looked at once the activation is over: Qt has announced a focus that it moved.
        QMetaObject::invokeMethod(
            this,
            [this, before = QPointer<QQuickItem>(m_window->activeFocusItem())] {
                if (m_window && before && m_window->activeFocusItem() == before) {
                    announceOnce();
                }
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}
