// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * Installed on the main window: tells the interface when the window system
 * stops exposing the window (unmapped, minimised, moved off the desktop), so
 * that the menu hides itself. Only a window that has been exposed since it
 * was last shown can stop being exposed: the unmapping of a hide that comes
 * after the window was shown again belongs to that hide.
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
    bool m_exposedSinceShown = false;
};
