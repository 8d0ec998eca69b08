// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"

#include <QAction>
#include <QQmlEngine>

void QmlRegistration::registerTypes()
{
    qmlRegisterType<QAction>(Uri, 0, 1, "QAction");
}
