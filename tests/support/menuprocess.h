// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Helpers of the end-to-end tests: programs run to their end, and what the X
// server and the runtime folder tell about the start menu.
namespace MenuProcess {

constexpr int Timeout = 20000;

// Where things are in the window (450 x 550, the tab bar on the left). The
// first row of a list is below a section header when the list has sections.
constexpr QPoint ApplicationsFirstRow(190, 156);
constexpr QPoint FavoritesTab(50, 225);
constexpr QPoint ComputerTab(50, 300);
constexpr QPoint RecentTab(50, 375);
constexpr QPoint ShutdownTab(50, 525);
constexpr QPoint FirstRow(250, 116);
constexpr QPoint SecondRow(250, 156);
// The Shutdown page is pressed to the bottom: "Go to sessions", Schedule,
// Hibernation, Reboot, Shut down (no login manager: no Sleep).
constexpr QPoint GoToSessionsRow(250, 360);
constexpr QPoint ShutDownRow(250, 520);
#ifdef KIVO_SANITIZE
// How many times longer the menu takes to answer an input in this build.
constexpr int Slowdown = 3;
#else
constexpr int Slowdown = 1;
#endif

/**
 * Makes @p data, a folder of fixture applications, the only XDG data folder,
 * with the system's icons, service types, MIME database and Plasma theme
 * linked into it: the menu, and the file indexer it starts, read types as on a
 * user's system.
 */
bool useDataFolder(const QString &data);
/** Runs a program to its end; its standard output. */
QString run(const QString &program, const QStringList &arguments, int *status = nullptr);
/** The menu's visible top-level windows on the X server. */
QStringList visibleWindows();
/** Whether a first instance listens on its socket in the runtime folder. */
bool instanceListens();
/** A window's geometry on the X server; empty without a window. */
QRect geometry(const QString &window);
/**
 * Sends the command lines to the running menu of @p executable one right after
 * the other, as fast as it takes them, from this process: a backlog for the
 * menu. False when one was not taken.
 */
bool sendBurst(const QString &executable, const QList<QStringList> &commands);
/** Ends the menu @p instance, started from @p executable, with "--quit", or kills it when it stays. */
void quit(const QString &executable, QProcess &instance);
/** Clicks a point of a window (in its coordinates) with a mouse button. */
void click(const QString &window, const QPoint &point, int button = 1);
/** A window's picture on the X server. */
QImage grab(const QString &window);
/**
 * The window's picture, or the part of it in @p area, once it differs from
 * @p before and has stayed the same for a moment (pages have slid in,
 * lists are loaded); null when that does not come within Timeout.
 */
QImage stillPictureOtherThan(const QString &window, const QImage &before = QImage(), const QRect &area = QRect());
/**
 * Clicks a point that changes the window's content, such as a tab, and waits
 * until the new content is still: a click during a page's slide would reach
 * the page before it. False when nothing changed within Timeout.
 */
bool clickAndSettle(const QString &window, const QPoint &point);
/**
 * Clicks the points in turn, from the first again, until @p done holds, for
 * at most Timeout: pages slide in and lists load at moments not seen from
 * outside.
 */
bool clickUntil(const QString &window, const QList<QPoint> &points, int button, const std::function<bool()> &done);

} // namespace MenuProcess
