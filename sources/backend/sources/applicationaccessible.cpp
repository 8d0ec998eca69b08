// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationaccessible.h"

#include <QApplication>
#include <QWidget>

// Extends Qt's accessible application with the visible popups whose accessible parent is the
// application object. They are numbered after Qt's own children: with two windows and one popup,
// childCount() is 3 and the popup has index 2. The popup list is built anew on each call, so an
// index holds only until a popup opens or closes.
QAccessibleInterface *ApplicationAccessible::factory(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    return object && object == qApp ? new ApplicationAccessible : nullptr;
}

QList<QAccessibleInterface *> ApplicationAccessible::popups() const
{
    QList<QAccessibleInterface *> result;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->windowType() != Qt::Popup || !widget->isVisible()) {
            continue;
        }
        QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(widget);
        // A submenu belongs to the entry that opened it.
        QAccessibleInterface *parent = popup ? popup->parent() : nullptr;
        if (parent && parent->object() == qApp) {
            result.append(popup);
        }
    }
    return result;
}

int ApplicationAccessible::childCount() const
{
    return QAccessibleApplication::childCount() + popups().size();
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Qt's own children are looked up first and keep their indexes; popups are searched only when
    // that fails.
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0) {
        return index;
    }
    const int popup = popups().indexOf(const_cast<QAccessibleInterface *>(child));
    return popup >= 0 ? QAccessibleApplication::childCount() + popup : -1;
}

QAccessibleInterface *ApplicationAccessible::child(int index) const
{
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) {
        return QAccessibleApplication::child(index);
    }
    // value() gives a null pointer for an index past the last popup.
    return popups().value(index - windows);
}
