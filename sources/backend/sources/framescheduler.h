// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QQuickWindow;

/**
 * Draws a window's next frame as soon as the event loop is free. A change of
 * a scene asks for a frame, which the platform delivers only after an idle
 * wait (5 ms on X11), or along with a frame asked for before; what the user
 * waits for, such as the results of a keystroke, is drawn without that wait.
 * The platform's frame still comes and draws whatever changed since.
 */
class FrameScheduler : public QObject
{
    Q_OBJECT
public:
    explicit FrameScheduler(QObject *parent = nullptr);

    /** Renders @p window once the event being handled is done; calls until then render it once. */
    Q_INVOKABLE void renderSoon(QQuickWindow *window);

private:
    void render();

    QVector<QPointer<QQuickWindow>> m_windows;
};
