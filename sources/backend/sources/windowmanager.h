// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

class QQuickWindow;

/** Puts an input mask on a QML window: the window gets pointer input only inside the mask. */
class WindowManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QRect mask READ mask WRITE setMask NOTIFY maskChanged)
public:
    using QObject::QObject;

    QQuickWindow *window() const;
    /** Does not apply the stored mask: the mask takes effect when it is set next. */
    void setWindow(QQuickWindow *window);

    QRect mask() const;
    void setMask(const QRect &mask);

Q_SIGNALS:
    void windowChanged();
    void maskChanged();

private:
    QRect m_mask;
    QQuickWindow *m_window = nullptr;
};
