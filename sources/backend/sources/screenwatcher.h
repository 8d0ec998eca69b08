// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QScreen;

/**
 * Reports changes of the primary screen and of its geometry. Every screen that
 * has been primary while the watcher lives keeps reporting its geometry.
 */
class ScreenWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ScreenWatcher(QObject *parent = nullptr);

Q_SIGNALS:
    void screenGeometryChanged();
    void primaryScreenChanged();

public Q_SLOTS:
    void onPrimaryScreenChanged(QScreen *newScreen);
};
