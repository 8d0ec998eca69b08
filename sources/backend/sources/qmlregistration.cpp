// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"

#include "abstractmodel.h"
#include "applicationsmodelproxy.h"
#include "menusettings.h"

#include <QAction>
#include <QQmlEngine>

void QmlRegistration::registerTypes()
{
    // QML holds and passes these (modelForRow(), favoritesModel) but cannot create them.
    qmlRegisterAnonymousType<AbstractModel>("", 1);
    qmlRegisterAnonymousType<QAbstractListModel>("", 1);

    qmlRegisterType<MenuSettings>(Uri, 0, 1, "MenuSettings");
    qmlRegisterType<ApplicationsModelProxy>(Uri, 0, 1, "ApplicationsModel");
    qmlRegisterType<QAction>(Uri, 0, 1, "QAction");
}
