// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"

#include "menusettings.h"

#include <QAction>
#include <QQmlEngine>

void QmlRegistration::registerTypes()
{
    qmlRegisterType<MenuSettings>(Uri, 0, 1, "MenuSettings");
    qmlRegisterType<QAction>(Uri, 0, 1, "QAction");
}
