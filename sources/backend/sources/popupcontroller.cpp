// SPDX-License-Identifier: GPL-3.0-or-later
#include "popupcontroller.h"

#include "kivologging.h"

#include <KWindowSystem>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QX11Info>
#include <QtPlatformHeaders/QXcbWindowFunctions>

namespace {

constexpr int GrabRetryIntervalMs = 20;
constexpr int GrabTries = 50;
constexpr int ActivationRetryIntervalMs = 100;
constexpr int ActivationTries = 10;

bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

PopupController::PopupController(QObject *parent)
    : QObject(parent)
{
    m_grabRetry.setInterval(GrabRetryIntervalMs);
    connect(&m_grabRetry, &QTimer::timeout, this, &PopupController::grabPointer);
    m_activationRetry.setInterval(ActivationRetryIntervalMs);
    connect(&m_activationRetry, &QTimer::timeout, this, &PopupController::requestActivation);
}

QQuickWindow *PopupController::window() const
{
    return m_window;
}

void PopupController::setWindow(QQuickWindow *window)
{
    if (m_window == window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        connect(window, &QWindow::activeChanged, this, &PopupController::onActiveChanged);
        if (isX11()) {
            QXcbWindowFunctions::setWmWindowType(window, QXcbWindowFunctions::PopupMenu);
        }
    }
    Q_EMIT windowChanged();
}

void PopupController::grabPointer()
{
    if (!m_window || !m_window->isVisible()) {
        m_grabRetry.stop();
        return;
    }
    if (m_window->setMouseGrabEnabled(true)) {
        m_grabRetry.stop();
    } else if (++m_grabTries >= GrabTries) {
        m_grabRetry.stop();
        qCDebug(LOG_GENERAL) << "Cannot grab the pointer: clicks outside the menu do not close it";
    } else if (!m_grabRetry.isActive()) {
        m_grabRetry.start();
    }
}

void PopupController::activate()
{
    m_activationTries = 0;
    requestActivation();
}

void PopupController::requestActivation()
{
    // Once the window has had the focus, losing it dismisses the menu: it is
    // not taken back.
    if (!m_window || !m_window->isVisible() || m_wasActive) {
        m_activationRetry.stop();
        return;
    }
    if (++m_activationTries > ActivationTries) {
        m_activationRetry.stop();
        qCDebug(LOG_GENERAL) << "The window did not get the keyboard focus";
        return;
    }
    if (isX11()) {
        // Qt asks the X server with the time of the last X event it has seen.
        // Shown again by a message, the window has seen none since it was
        // hidden, and a focus change of the window manager after the hiding
        // carries a later time: the server would ignore the request.
        QX11Info::setAppTime(QX11Info::getTimestamp());
    }
    m_window->requestActivate();
    if (!m_activationRetry.isActive()) {
        m_activationRetry.start();
    }
}

bool PopupController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped: the window manager reads the
        // states when it maps the window, and drops them when it unmaps it.
        m_wasActive = false;
        if (isX11()) {
            // Window managers give no focus to a popup menu that they manage
            // (openbox), or keep it in the focus chain: like other popup
            // menus it is left unmanaged and takes the focus itself.
            if (!(m_window->flags() & Qt::X11BypassWindowManagerHint)) {
                m_window->setFlags(m_window->flags() | Qt::X11BypassWindowManagerHint);
            }
            KWindowSystem::setState(m_window->winId(), NET::SkipTaskbar | NET::SkipPager | NET::SkipSwitcher);
        }
        break;
    case QEvent::Expose:
        if (m_window->isExposed()) {
            m_grabTries = 0;
            grabPointer();
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!QRect(QPoint(), m_window->size()).contains(mouse->pos())) {
            Q_EMIT dismissed();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PopupController::onActiveChanged()
{
    if (m_window->isActive()) {
        m_wasActive = true;
        m_activationRetry.stop();
    } else if (m_wasActive && m_window->isVisible()) {
        m_wasActive = false;
        Q_EMIT dismissed();
    }
}
