// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QQuickWindow;

/**
 * Makes a QML window behave as a popup menu: the window system is told that
 * it is one and that it belongs in no taskbar, pager or window list; while
 * it is shown it holds the pointer, so that a click outside it reaches it
 * with or without a window manager. dismissed() asks to hide it: on a click
 * outside it, or when another window became active after it had been.
 */
class PopupController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit PopupController(QObject *parent = nullptr);

    QQuickWindow *window() const;
    void setWindow(QQuickWindow *window);

    /** Takes the pointer again, after a popup of its own (a context menu, a drag) released it. */
    Q_INVOKABLE void grabPointer();

    /**
     * Asks for the keyboard focus, once the window is on the screen, and asks
     * again for a while until the window has it.
     */
    Q_INVOKABLE void activate();

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void windowChanged();
    void dismissed();

private:
    void onActiveChanged();
    void requestActivation();

    QPointer<QQuickWindow> m_window;
    // The window was active since it was last shown.
    bool m_wasActive = false;
    // Grabbing fails until the window is viewable; it is tried again for a while.
    QTimer m_grabRetry;
    int m_grabTries = 0;
    // A window manager that moves the focus after the menu's last hiding may
    // do so after the menu asked for it at its showing.
    QTimer m_activationRetry;
    int m_activationTries = 0;
};
