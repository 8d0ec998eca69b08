// SPDX-License-Identifier: GPL-3.0-or-later
#include "openmenuaccessibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

void OpenMenuAccessibility::describe(const QString &name, bool selectFirst)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        return;
    }
    menu->setAccessibleName(name);
    if (selectFirst && !menu->activeAction()) {
        // As a Down typed by the user: setActiveAction() would open a submenu at once.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    }
}
