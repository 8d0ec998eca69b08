// SPDX-License-Identifier: GPL-3.0-or-later
#include "popupwindow.h"

#include <QtMath>

// Wraps one QML item in a frameless popup that follows the item's size and opens next to the
// visual parent. Changes of the main item's actual or implicit size lead to updateSize(). The
// position is computed only when the window is shown, so a visual parent that moves later does not
// take the popup along.
PopupWindow::PopupWindow(QWindow *parent)
    : QQuickWindow(parent)
    , m_margins(new QObject(this))
{
    setFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    for (const char *edge : {"left", "top", "right", "bottom"}) {
        m_margins->setProperty(edge, 0);
    }
}

QQuickItem *PopupWindow::mainItem() const
{
    return m_mainItem;
}

void PopupWindow::setMainItem(QQuickItem *item)
{
    if (m_mainItem == item) {
        return;
    }
    if (m_mainItem) {
        m_mainItem->disconnect(this);
    }
    m_mainItem = item;
    if (item) {
        item->setParentItem(contentItem());
        connect(item, &QQuickItem::implicitWidthChanged, this, &PopupWindow::updateSize);
        connect(item, &QQuickItem::implicitHeightChanged, this, &PopupWindow::updateSize);
        connect(item, &QQuickItem::widthChanged, this, &PopupWindow::updateSize);
        connect(item, &QQuickItem::heightChanged, this, &PopupWindow::updateSize);
        updateSize();
    }
    Q_EMIT mainItemChanged();
}

QQuickItem *PopupWindow::visualParent() const
{
    return m_visualParent;
}

void PopupWindow::setVisualParent(QQuickItem *item)
{
    if (m_visualParent == item) {
        return;
    }
    m_visualParent = item;
    if (item && item->window()) {
        setTransientParent(item->window());
    }
    Q_EMIT visualParentChanged();
}

QObject *PopupWindow::margins() const
{
    return m_margins;
}

QPoint PopupWindow::popupPosition(QQuickItem *item, const QSize &size)
{
    Q_UNUSED(size)
    if (!item || !item->window()) {
        return QPoint(0, 0);
    }
    // Maps the item's bottom left corner: at (10, 20) in a window at (100, 200), a 30 high item
    // gives (110, 250).
    return item->window()->mapToGlobal(item->mapToScene(QPointF(0, item->height())).toPoint());
}

void PopupWindow::showEvent(QShowEvent *event)
{
    // Sized first, because popupPosition() receives the size and an override may depend on it.
    updateSize();
    if (m_visualParent) {
        setPosition(popupPosition(m_visualParent, size()));
    }
    QQuickWindow::showEvent(event);
}

void PopupWindow::updateSize()
{
    if (!m_mainItem) {
        return;
    }
    // An explicit size wins over the implicit one. Rounding up keeps fractions visible: 300.2
    // becomes 301. While either dimension is 0, the window keeps its size.
    const qreal width = m_mainItem->width() > 0 ? m_mainItem->width() : m_mainItem->implicitWidth();
    const qreal height = m_mainItem->height() > 0 ? m_mainItem->height() : m_mainItem->implicitHeight();
    if (width > 0 && height > 0) {
        resize(qCeil(width), qCeil(height));
    }
}
