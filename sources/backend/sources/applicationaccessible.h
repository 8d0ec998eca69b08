// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>

/**
 * The application as a screen reader sees it, with its open context menus:
 * Qt leaves popup windows out of the application's children, so a menu that
 * the user works in could not be found from the application.
 */
class ApplicationAccessible : public QAccessibleApplication
{
public:
    /** For QAccessible::installFactory(): the interface of the application object. */
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *child(int index) const override;

private:
    // The open popup menus that name the application as their parent.
    QList<QAccessibleInterface *> popups() const;
};
