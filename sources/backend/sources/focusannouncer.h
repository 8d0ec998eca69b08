// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

/**
 * Tells a screen reader where the focus is when the window becomes active,
 * also when the focus is back from a context menu. The menu sets its focus
 * while it waits hidden, and the window keeps it over the hiding, so an
 * activation moves no focus and Qt announces nothing; a window that was
 * hidden while Qt still took it for active is even shown without any
 * activation, or with one that comes late. An activation that does move the
 * focus is announced by Qt and left alone: either way the focus is announced
 * once, and not before the window is active.
 */
class FocusAnnouncer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    using QObject::QObject;

    QQuickWindow *window() const;
    void setWindow(QQuickWindow *window);

    /** Announces the focus on @p item: on the item, or on its nearest ancestor a screen reader knows. */
    static void announce(QQuickItem *item);

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void windowChanged();

private:
    // Announces the focus unless it was announced, by Qt or here, since the window showed.
    void announceOnce();

    QPointer<QQuickWindow> m_window;
    // Shown, and neither exposed nor activated since.
    bool m_shown = false;
    // Shown while Qt still took it for active, and not activated since.
    bool m_shownActive = false;
    QPointer<QQuickItem> m_announced;
};
