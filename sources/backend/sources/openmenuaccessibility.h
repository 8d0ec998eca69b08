// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * What a screen reader learns of the context menu just opened: the desktop's
 * menu components show a widget menu that QML cannot name, and that says
 * nothing until an entry becomes current.
 */
class OpenMenuAccessibility : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /**
     * Names the open popup menu @p name; with @p selectFirst its first entry
     * that can be chosen becomes current, as after Down, which announces the
     * menu. Does nothing while no menu is open.
     */
    Q_INVOKABLE void describe(const QString &name, bool selectFirst);
};
