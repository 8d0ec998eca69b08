// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "popupwindow.h"

/**
 * A popup dialog that opens beside its item: to the right of it, or to the
 * left when the right side has no room, and moved up by whole item heights
 * when its bottom would leave the screen's available area.
 */
class SubMenu : public PopupWindow
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(bool facingLeft READ facingLeft NOTIFY facingLeftChanged)
public:
    explicit SubMenu(QWindow *parent = nullptr);

    int offset() const;
    void setOffset(int offset);

    /** Once the menu had to open to the left it stays facing left. */
    bool facingLeft() const;

    /**
     * The available geometry (the screen less panels) of the screen that holds
     * the item; of the primary screen for an item in no window; empty without screens.
     */
    Q_INVOKABLE QRect availableScreenRectForItem(QQuickItem *item) const;

    QPoint popupPosition(QQuickItem *item, const QSize &size) override;

Q_SIGNALS:
    void offsetChanged();
    void facingLeftChanged();

private:
    int m_offset = 0;
    bool m_facingLeft = false;
};
