// SPDX-License-Identifier: GPL-3.0-or-later
// The search library's entry: what SearchLibrary::load() calls once it is loaded.
#include "qmlregistration.h"
#include "runnermodel.h"
#include "searchlibrary.h"

#include <QQmlEngine>

void kivoStartMenuRegisterSearchTypes()
{
    static const bool registered = [] {
        qmlRegisterType<RunnerModel>(QmlRegistration::Uri, 0, 1, "RunnerModel");
        return true;
    }();
    Q_UNUSED(registered)
}
