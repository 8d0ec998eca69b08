// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractItemModel;
class QObject;
class QString;
class QUrl;

/**
 * The activity statistics' result model of the "Recent" tab: the resources
 * used last in the current activity, newest first, at most 30 (settings
 * modules as "kcm/..." and files), its first rows fetched. The statistics
 * library reads the activity manager's database through Qt SQL and SQLite,
 * so it lives in libKivoRecentStats.so, which RecentUsageModel loads with
 * KivoLibrary::symbol() when it is first made. Its rows carry the roles of
 * KActivities::Stats::ResultModel, and its slots forgetResource(int) and
 * forgetAllResources() forget resources. KIO's core library (with Kerberos
 * and libmount), which describes the tab's documents, is linked here too, so
 * that the menu loads it only with the tab.
 */
extern "C" QAbstractItemModel *kivoCreateRecentResults(QObject *parent);

/**
 * The name and the icon name that KIO gives the document at @p url, of the
 * MIME type @p mimeType (KIO finds it from the name where that is empty).
 */
extern "C" void kivoDescribeRecentDocument(const QUrl &url, const QString &mimeType, QString *text, QString *iconName);
