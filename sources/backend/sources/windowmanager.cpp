// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowmanager.h"

#include <QQuickWindow>
#include <QRegion>

QQuickWindow *WindowManager::window() const
{
    return m_window;
}

void WindowManager::setWindow(QQuickWindow *window)
{
    if (m_window == window) {
        return;
    }
    m_window = window;
    Q_EMIT windowChanged();
}

QRect WindowManager::mask() const
{
    return m_mask;
}

void WindowManager::setMask(const QRect &mask)
{
    if (m_mask == mask) {
        return;
    }
    m_mask = mask;
    Q_EMIT maskChanged();
    // Without a window the mask is only stored, though maskChanged() is still emitted. An empty
    // rectangle makes an empty region, which removes the window's mask.
    if (m_window) {
        m_window->setMask(QRegion(mask));
    }
}
