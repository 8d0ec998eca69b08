// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

/**
 * Installed on the main window: tells the interface when the window system
 * stops exposing the window (unmapped, minimised, moved off the desktop), so
 * that the menu hides itself. The unmapping that follows the menu's own
 * hiding is no such news: it may arrive after the window was shown again.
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
    // For each watched window, the unmaps still to come from its own hiding.
    QHash<QObject *, int> m_ownUnmaps;
};
