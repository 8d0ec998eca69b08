// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class OrgFreedesktopScreenSaverInterface;

/** Follows the desktop's screen saver ("org.freedesktop.ScreenSaver" on the session bus). */
class ScreenSaverProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    explicit ScreenSaverProxy(QObject *parent = nullptr);

    bool active() const;

Q_SIGNALS:
    /** Also emitted once for the first answer of the service, changed or not. */
    void activeChanged(bool active);

private:
    void onActiveChanged(bool active);

    OrgFreedesktopScreenSaverInterface *m_interface;
    bool m_active = false;
};
