// SPDX-License-Identifier: GPL-3.0-or-later
#include "framescheduler.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <utility>

FrameScheduler::FrameScheduler(QObject *parent)
    : QObject(parent)
{ }

void FrameScheduler::renderSoon(QQuickWindow *window)
{
    if (!window || m_windows.contains(window)) {
        return;
    }
    if (m_windows.isEmpty()) {
        QMetaObject::invokeMethod(this, &FrameScheduler::render, Qt::QueuedConnection);
    }
    m_windows.append(window);
}

void FrameScheduler::render()
{
    const QVector<QPointer<QQuickWindow>> windows = std::exchange(m_windows, {});
    for (const QPointer<QQuickWindow> &window : windows) {
        // The render loop draws a frame for this event at once, as it does when the platform's wait ends.
        if (window && window->isExposed()) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window, &request);
        }
    }
}
