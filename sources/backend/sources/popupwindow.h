// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

/**
 * A frameless popup window that shows its main item and places itself by
 * an item of another window, the visual parent: below it, unless a subclass
 * places it otherwise. What Plasma's dialog does for the menu, on Qt Quick
 * alone, so that a popup needs none of the Plasma libraries.
 *
 * The window takes the main item's size. Its margins object has the
 * properties "left", "top", "right" and "bottom", the frame's widths: 0, as
 * the window draws no frame of its own.
 */
class PopupWindow : public QQuickWindow
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *mainItem READ mainItem WRITE setMainItem NOTIFY mainItemChanged)
    Q_PROPERTY(QQuickItem *visualParent READ visualParent WRITE setVisualParent NOTIFY visualParentChanged)
    Q_PROPERTY(QObject *margins READ margins CONSTANT)
    Q_CLASSINFO("DefaultProperty", "mainItem")
public:
    explicit PopupWindow(QWindow *parent = nullptr);

    QQuickItem *mainItem() const;
    void setMainItem(QQuickItem *item);
    QQuickItem *visualParent() const;
    void setVisualParent(QQuickItem *item);
    QObject *margins() const;

    /** Where the window of @p size goes for @p item, in global coordinates; (0, 0) without an item in a window. */
    virtual QPoint popupPosition(QQuickItem *item, const QSize &size);

Q_SIGNALS:
    void mainItemChanged();
    void visualParentChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateSize();

    QPointer<QQuickItem> m_mainItem;
    QPointer<QQuickItem> m_visualParent;
    QObject *m_margins;
};
