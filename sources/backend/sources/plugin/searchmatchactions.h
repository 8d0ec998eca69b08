// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QVariantList>

namespace Plasma {
class QueryMatch;
} // namespace Plasma

/**
 * What a search result shows beyond its text and what its actions do. The kind
 * of a match comes from its match category: "Help", "Applications",
 * "Settings", and any other category is a file.
 */
namespace Utils {

/** The match's own icon, or the theme icon it names ("system-run" when the theme has none). */
QIcon searchMatchIcon(const Plasma::QueryMatch &match);

/**
 * The description pane's record, {"fields": [{"role", "label", "value"}, ...]}:
 * a help page's subtext, or what the file system says of the path in the
 * subtext. A field without a value is left out.
 */
QJsonObject searchMatchDetails(const Plasma::QueryMatch &match);

/**
 * Whether running the match can be done here: false for a settings module
 * that neither the settings program nor a fallback opens.
 */
bool searchMatchCanRun(const Plasma::QueryMatch &match);

/** Exec without field codes ("%U", ...), "%%" as "%": the command a terminal can run. */
QString commandLine(const QString &exec);

/** The context menu of a match, in the form of the action lists. */
QVariantList searchMatchActionList(const Plasma::QueryMatch &match);

/**
 * Runs @p actionId on @p match: "run" or an action of its menu.
 *
 * @return false for an id the kind does not offer; the caller reports it
 */
bool triggerSearchMatchAction(const Plasma::QueryMatch &match, const QString &actionId);

} // namespace Utils
