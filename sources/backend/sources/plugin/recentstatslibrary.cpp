// SPDX-License-Identifier: GPL-3.0-or-later
#include "recentstatslibrary.h"

#include "kivologging.h"

#include <KActivities/Stats/Query>
#include <KActivities/Stats/ResultModel>
#include <KActivities/Stats/Terms>
#include <KFileItem>

namespace KAStats = KActivities::Stats;

QAbstractItemModel *kivoCreateRecentResults(QObject *parent)
{
    using namespace KAStats::Terms;
    // The two Url terms are alternatives: a resource passes when it starts with "kcm/" or is a
    // local file. The limit counts both sorts together, so 20 files leave room for 10 modules.
    const KAStats::Query query = KAStats::Query(UsedResources) | RecentlyUsedFirst | Agent::any() | Type::any()
        | Activity::current() | Url::startsWith(QStringLiteral("kcm/")) | Url::file() | Limit(30);
    qCDebug(LOG_GENERAL) << query;

    auto *resultModel = new KAStats::ResultModel(query, parent);
    const bool canFetchMore = resultModel->canFetchMore(QModelIndex());
    qCDebug(LOG_GENERAL) << "canFetchMore" << canFetchMore;
    // The result model loads its rows on request, so the first batch is asked for here, before the
    // caller connects to its signals.
    if (canFetchMore) {
        qCDebug(LOG_GENERAL) << "fetchMore";
        resultModel->fetchMore(QModelIndex());
    }
    return resultModel;
}

void kivoDescribeRecentDocument(const QUrl &url, const QString &mimeType, QString *text, QString *iconName)
{
    // A type of blanks alone counts as empty. KIO then goes by the name and leaves the file's
    // content unread.
    const KFileItem item = mimeType.simplified().isEmpty() ? KFileItem(url, KFileItem::SkipMimeTypeFromContent)
                                                           : KFileItem(url, mimeType, KFileItem::Unknown);
    *text = item.text();
    *iconName = item.iconName();
}
