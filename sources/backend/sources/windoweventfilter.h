// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * Installed on the main window: tells the interface when the window system
 * stops exposing the window (unmapped, minimised, moved off the desktop), so
 * that the menu hides itself. The window system's word of an earlier hiding
 * that arrives after the window was shown again is not taken for one: a
 * --hide followed at once by a --toggle must leave the menu shown.
 */
class WindowEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void close();

private:
    bool m_showing = false;
    int m_hidingsToCome = 0;
};
