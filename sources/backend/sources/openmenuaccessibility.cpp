// SPDX-License-Identifier: GPL-3.0-or-later
#include "openmenuaccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QQuickItem>

void OpenMenuAccessibility::describe(const QString &name, bool selectFirst, QQuickItem *owner)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        return;
    }
    menu->setAccessibleName(name);
    // Queued: the menu has gone once the focus is back.
    connect(
        menu, &QMenu::aboutToHide, this,
        [owner = QPointer<QQuickItem>(owner)] {
            if (owner && owner->hasActiveFocus() && QAccessible::isActive()) {
                QAccessibleEvent event(owner.data(), QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
    if (selectFirst && !menu->activeAction()) {
        // As a Down typed by the user: setActiveAction() would open a submenu at once.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    }
}
