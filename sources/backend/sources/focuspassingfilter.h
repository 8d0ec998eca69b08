// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

/**
 * Keeps a screen reader from hearing of an item that only passes its focus
 * on: a list that gains the focus with no current row makes one current and
 * hands the focus to that row, but Qt announces the list first. The item's
 * own focus is announced only if it still holds the focus once the change is
 * over, as an empty list does.
 */
class FocusPassingFilter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
public:
    using QObject::QObject;

    QQuickItem *item() const;
    void setItem(QQuickItem *item);

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void itemChanged();

private:
    QPointer<QQuickItem> m_item;
};
