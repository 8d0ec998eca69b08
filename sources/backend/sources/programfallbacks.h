// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

/**
 * The fallbacks of ProgramLauncher that are KIO's jobs and dialogs, in a
 * library of their own: KIO's job and widget libraries are loaded only when
 * such a fallback runs, not with the menu. ProgramLauncher decides which
 * fallback does a job, loads this library and calls one of these; each
 * returns whether the job started, and reports a later failure itself.
 */

/** An application's desktop file started, anything else opened with the user's default application. */
extern "C" bool kivoOpenWithDefault(const QString &target);
/** KIO's "open with" dialog for the target. */
extern "C" bool kivoOpenWithChosen(const QString &target);
/** KIO's properties dialog of the file or URL. */
extern "C" bool kivoShowProperties(const QUrl &url);
/** A copy job of the file or URL into the folder, which is made when missing. */
extern "C" bool kivoCopyInto(const QString &source, const QString &directory);
