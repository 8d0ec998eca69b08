// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Helpers of the end-to-end tests: programs run to their end, and what the X
// server and the runtime folder tell about the start menu.
namespace MenuProcess {

constexpr int Timeout = 20000;

/** Runs a program to its end; its standard output. */
QString run(const QString &program, const QStringList &arguments, int *status = nullptr);
/** The menu's visible top-level windows on the X server. */
QStringList visibleWindows();
/** Whether a first instance listens on its socket in the runtime folder. */
bool instanceListens();
/** A window's geometry on the X server. */
QRect geometry(const QString &window);

} // namespace MenuProcess
