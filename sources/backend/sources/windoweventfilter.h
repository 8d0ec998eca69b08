// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * Installed on the main window: tells the interface when the window system
 * stops exposing the window (unmapped, minimised, moved off the desktop), so
 * that the menu hides itself.
 */
class WindowEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void close();
};
