// SPDX-License-Identifier: GPL-3.0-or-later
#include "openmenuaccessibility.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

void OpenMenuAccessibility::describe(const QString &name, bool selectFirst)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        return;
    }
    menu->setAccessibleName(name);
    if (!selectFirst || menu->activeAction()) {
        return;
    }
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu->setActiveAction(action);
            return;
        }
    }
}
