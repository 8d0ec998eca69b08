// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenwatcher.h"

#include <QGuiApplication>
#include <QScreen>

// Forwards QGuiApplication's and QScreen's signals as its own. The application object must exist
// first, since the constructor connects to qGuiApp; a null primary screen is skipped until another
// one is announced.
ScreenWatcher::ScreenWatcher(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenWatcher::onPrimaryScreenChanged);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::geometryChanged, this, &ScreenWatcher::screenGeometryChanged);
    }
}

void ScreenWatcher::onPrimaryScreenChanged(QScreen *newScreen)
{
    Q_EMIT primaryScreenChanged();
    if (newScreen) {
        connect(newScreen, &QScreen::geometryChanged, this, &ScreenWatcher::screenGeometryChanged);
    }
}
