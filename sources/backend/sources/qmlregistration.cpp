// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"

#include "iconnameprovider.h"
#include "menusettings.h"
#include "qmlprocess.h"
#include "screenwatcher.h"
#include "submenu.h"
#include "windowmanager.h"

#include <QAction>
#include <QQmlEngine>

void QmlRegistration::registerTypes()
{
    qmlRegisterType<SubMenu>(Uri, 0, 1, "SubMenu");
    qmlRegisterType<MenuSettings>(Uri, 0, 1, "MenuSettings");
    qmlRegisterType<QmlProcess>(Uri, 0, 1, "Process");
    qmlRegisterType<IconNameProvider>(Uri, 0, 1, "IconNameProvider");
    qmlRegisterType<ScreenWatcher>(Uri, 0, 1, "ScreenWatcher");
    qmlRegisterType<QAction>(Uri, 0, 1, "QAction");
    qmlRegisterType<WindowManager>(Uri, 0, 1, "WindowManager");
}
