// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;
class QUrl;

/**
 * The activity manager's client library (KActivities) lives in
 * libKivoActivities.so, which the menu loads with KivoLibrary::symbol() at
 * its first use, the first report of a used resource or the "Recent" tab's
 * model, and not at start.
 */

/** The activity manager's states, as KActivities::Consumer::ServiceStatus numbers them. */
enum class ActivityManagerState { NotRunning, Unknown, Running };

/** Reports to the activity manager that the resource at @p url was used now. */
extern "C" void kivoNotifyResourceAccessed(const QUrl &url);

/**
 * Follows the activity manager's state while @p parent lives: answers the
 * present state and calls @p changed with every later one.
 */
extern "C" ActivityManagerState kivoFollowActivityManager(
    QObject *parent, const std::function<void(ActivityManagerState)> &changed);
