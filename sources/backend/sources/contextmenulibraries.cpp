// SPDX-License-Identifier: GPL-3.0-or-later
#include "contextmenulibraries.h"

#include <QLibrary>

ContextMenuLibraries::ContextMenuLibraries(QObject *parent)
    : QObject(parent)
{ }

void ContextMenuLibraries::load()
{
    // Stays loaded: QLibrary unloads only when asked to.
    static const bool loaded = QLibrary(QStringLiteral("KF5XmlGui"), 5).load();
    Q_UNUSED(loaded)
}
