// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiddencleanup.h"

#include <QWindow>

#include <utility>

HiddenCleanup::HiddenCleanup(QWindow *window, int delayMs, std::function<void()> cleanUp, QObject *parent)
    : QObject(parent)
    , m_cleanUp(std::move(cleanUp))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_cleanUp(); });
    connect(window, &QWindow::visibleChanged, this, &HiddenCleanup::onVisibleChanged);
}

void HiddenCleanup::schedule()
{
    m_timer.start();
}

void HiddenCleanup::onVisibleChanged(bool visible)
{
    if (visible) {
        m_putOff = m_putOff || m_timer.isActive();
        m_timer.stop();
        return;
    }
    if (std::exchange(m_putOff, false)) {
        // Queued: the window's handlers of the hiding came first and may have queued the reset of its page.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_timer.isActive()) {
                    return; // shown again meanwhile; put off once more
                }
                m_cleanUp();
            },
            Qt::QueuedConnection);
    }
    m_timer.start();
}
