// SPDX-License-Identifier: GPL-3.0-or-later
#include "submenu.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

// Works out where a popup opens beside its item, in global coordinates. popupPosition() takes the
// limits from availableScreenRectForItem() and the gap from the offset. The facing flag reports
// the side and has no influence on later positions.
SubMenu::SubMenu(QWindow *parent)
    : PopupWindow(parent)
{ }

int SubMenu::offset() const
{
    return m_offset;
}

void SubMenu::setOffset(int offset)
{
    if (m_offset == offset) {
        return;
    }
    m_offset = offset;
    Q_EMIT offsetChanged();
}

bool SubMenu::facingLeft() const
{
    return m_facingLeft;
}

QRect SubMenu::availableScreenRectForItem(QQuickItem *item) const
{
    QScreen *found = QGuiApplication::primaryScreen();
    if (!item || !item->window()) {
        // Not shown yet, or no longer: the primary screen, if there is one.
        return found ? found->availableGeometry() : QRect();
    }
    const QPoint point = item->window()->mapToGlobal(item->position().toPoint());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point)) {
            found = screen;
        }
    }
    return found ? found->availableGeometry() : QRect();
}

QPoint SubMenu::popupPosition(QQuickItem *item, const QSize &size)
{
    if (!item || !item->window()) {
        return QPoint(0, 0);
    }
    const QPoint origin = item->window()->mapToGlobal(item->mapToScene(QPointF(0, 0)).toPoint());
    const QRect available = availableScreenRectForItem(item);
    // The edges lie one past the last pixel of the area, so a popup that ends
    // exactly at the border still fits.
    const int availableRight = available.x() + available.width();
    const int availableBottom = available.y() + available.height();

    // The right side is tried first on each call. An item at 1500, 200 wide, with offset 4 and a
    // popup 300 wide gives x 1704; its end, 2004, passes a border at 1920, so x becomes 1200 and
    // the popup ends at the item's left edge.
    qreal x = origin.x() + m_offset + item->width();
    if (x + size.width() > availableRight) {
        x = x - m_offset - item->width() - size.width();
        if (!m_facingLeft) {
            m_facingLeft = true;
            Q_EMIT facingLeftChanged();
        }
    }

    qreal y = origin.y() - margins()->property("top").toInt();
    // The height check avoids a division by zero. An excess of 170 with items 40 high rounds up to
    // 5 steps, so y goes up by 200.
    if (y + size.height() > availableBottom && item->height() > 0) {
        const qreal steps = std::ceil((y + size.height() - availableBottom) / item->height());
        y -= int(steps * item->height());
    }
    // Rounds to the nearest pixel also for negative coordinates, as on a screen left of the
    // primary one, where int() alone cuts towards zero.
    return QPoint(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
}
