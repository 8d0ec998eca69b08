// SPDX-License-Identifier: GPL-3.0-or-later
#include "baloosearchrunner.h"

#include "kivologging.h"
#include "textmatcher.h"

#include <Baloo/IndexerConfig>
#include <Baloo/Query>

#include <KPluginFactory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

// Turns a query into matches from Baloo's file index, once the session bus, Baloo's configuration
// and the disk agree that there is an index to search. The constructor watches the indexer's bus
// name and asks asynchronously whether it has an owner; both paths write the atomic m_indexer,
// which match() consults through unavailableReason(). If nothing stands in the way, match() runs
// one Baloo query, drops results whose file is gone, and gives the others a category from their
// MIME type and a relevance from their name or, failing that, from their place in the index's
// order.
K_PLUGIN_CLASS_WITH_JSON(BalooSearchRunner, "kivobaloosearch.json")

namespace {

const QString IndexerService = QStringLiteral("org.kde.baloo");
// Room for every file category of the menu's result list.
constexpr uint MaxMatches = 50;
// A reply of the bus comes in well under a millisecond; a bus that takes longer is taken as no indexer.
constexpr int BusTimeoutMs = 200;
// Relevance of files whose name does not hold the query (found in their content), by the index's order.
constexpr qreal ContentRelevance = 0.05;

// Archives as the user sees them; office documents are zip files too, but no archives.
const QStringList ArchiveTypes{
    QStringLiteral("application/gzip"),
    QStringLiteral("application/vnd.rar"),
    QStringLiteral("application/x-7z-compressed"),
    QStringLiteral("application/x-archive"),
    QStringLiteral("application/x-bzip"),
    QStringLiteral("application/x-bzip-compressed-tar"),
    QStringLiteral("application/x-bzip2"),
    QStringLiteral("application/x-bzip2-compressed-tar"),
    QStringLiteral("application/x-compress"),
    QStringLiteral("application/x-compressed-tar"),
    QStringLiteral("application/x-cpio"),
    QStringLiteral("application/x-lha"),
    QStringLiteral("application/x-lzip"),
    QStringLiteral("application/x-lzma"),
    QStringLiteral("application/x-lzma-compressed-tar"),
    QStringLiteral("application/x-rar"),
    QStringLiteral("application/x-tar"),
    QStringLiteral("application/x-tarz"),
    QStringLiteral("application/x-xz"),
    QStringLiteral("application/x-xz-compressed-tar"),
    QStringLiteral("application/x-zstd-compressed-tar"),
    QStringLiteral("application/zip"),
    QStringLiteral("application/zstd"),
};

// A set and non-empty BALOO_DB_PATH replaces the default folder: with /tmp/db the result is
// /tmp/db/index, without it baloo/index under the user's generic data folder.
QString indexFile()
{
    const QString dbPath = QFile::decodeName(qgetenv("BALOO_DB_PATH"));
    return (dbPath.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/baloo")
                   : dbPath)
        + QStringLiteral("/index");
}

// The match category of a file of @p mimeType.
QString category(const QMimeType &mimeType)
{
    const QString name = mimeType.name();
    if (name == QLatin1String("inode/directory")) {
        return QStringLiteral("Folder");
    }
    // Compares exact names and does not ask for inheritance:
    // application/vnd.oasis.opendocument.text is a kind of zip to the MIME database, but passes
    // here and ends as "Document".
    if (ArchiveTypes.contains(name)) {
        return QStringLiteral("Archive");
    }
    // The slash ties each prefix to the whole top-level type: image/png gives "Image", while
    // application/pdf passes all three and falls through to "Document".
    for (const auto &[prefix, category] : {std::pair{"image/", "Image"}, {"audio/", "Audio"}, {"video/", "Video"}}) {
        if (name.startsWith(QLatin1String(prefix))) {
            return QLatin1String(category);
        }
    }
    return QStringLiteral("Document");
}

} // namespace

BalooSearchRunner::BalooSearchRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args)
    : Plasma::AbstractRunner(parent, metaData, args)
{
    // Single letters would list much of the index.
    setMinLetterCount(3);
    // Subscribed before the question below is sent, so that no start or stop of the indexer falls
    // between the answer and the subscription.
    auto *watcher = new QDBusServiceWatcher(
        IndexerService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange, this);
    // The signals store without a condition, as they are newer than any answer to a question asked
    // before. A direct handover between two owners emits neither, so the state stays Running.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_indexer = Running; });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_indexer = Stopped; });
    if (QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface()) {
        auto *call = new QDBusPendingCallWatcher(bus->asyncCall(QStringLiteral("NameHasOwner"), IndexerService), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
            const QDBusPendingReply<bool> reply = *call;
            Indexer expected = Unknown;
            // Replaces the state only while it is still Unknown: a signal of the watcher or the
            // blocking question in unavailableReason() may have been faster, and its value must
            // not be overwritten by this older answer. An invalid reply counts as Stopped.
            m_indexer.compare_exchange_strong(expected, reply.isValid() && reply.value() ? Running : Stopped);
            call->deleteLater();
        });
    } else {
        // Without a bus nobody will ever answer; leaving Unknown here would make the first query
        // try the blocking call.
        m_indexer = Stopped;
    }
}

BalooSearchRunner::~BalooSearchRunner() = default;

// The first obstacle found is the one reported. After the first block the state is no longer
// Unknown, so later queries skip the bus call; first queries on several threads may each ask, and
// the first to store its answer decides.
QString BalooSearchRunner::unavailableReason()
{
    if (m_indexer == Unknown) {
        // The first query came before the bus answered: ask once more, briefly.
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("NameHasOwner"));
        call << IndexerService;
        // Blocks the querying thread for at most 200 ms. A timeout or an error does not come back
        // as a ReplyMessage and so counts as Stopped, until serviceRegistered says otherwise.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, BusTimeoutMs);
        Indexer expected = Unknown;
        m_indexer.compare_exchange_strong(expected,
            reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool() ? Running : Stopped);
    }
    if (!Baloo::IndexerConfig().fileIndexingEnabled()) {
        return QStringLiteral("file indexing is disabled");
    }
    if (m_indexer != Running) {
        return QStringLiteral("the file indexer does not run on the session bus");
    }
    if (!QFileInfo::exists(indexFile())) {
        return QStringLiteral("the file index %1 does not exist").arg(indexFile());
    }
    return QString();
}

void BalooSearchRunner::match(Plasma::RunnerContext &context)
{
    const QString reason = unavailableReason();
    {
        // Queries may run on several threads, so comparing and storing the reason must be one
        // step, or two of them could tell the same reason.
        const QMutexLocker locker(&m_toldMutex);
        if (reason != m_toldReason && !reason.isEmpty()) {
            qCDebug(LOG_GENERAL) << "No file search:" << reason;
        }
        // An empty reason is stored too: after a time in which the search worked, the same
        // obstacle is told again.
        m_toldReason = reason;
    }
    if (!reason.isEmpty()) {
        return;
    }

    Baloo::Query query;
    query.setSearchString(context.query());
    // Counts the index's results before vanished files are dropped, so fewer than 50 matches may
    // remain although the index holds more.
    query.setLimit(MaxMatches);
    Baloo::ResultIterator results = query.exec();

    const TextMatcher matcher(context.query());
    QList<Plasma::QueryMatch> matches;
    while (results.next() && context.isValid()) {
        const QString path = results.filePath();
        const QFileInfo info(path);
        // The index may still hold a file that is gone.
        if (!info.exists()) {
            continue;
        }
        // MatchExtension judges by the name alone and does not open the file, which keeps the loop
        // cheap. Folders must be sorted out first, since one called photos.zip would otherwise
        // pass as an archive.
        const QMimeType mimeType = info.isDir() ? m_mimeDatabase.mimeTypeForName(QStringLiteral("inode/directory"))
                                                : m_mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        Plasma::QueryMatch match(this);
        match.setMatchCategory(category(mimeType));
        match.setText(info.fileName());
        match.setSubtext(path);
        match.setData(QUrl::fromLocalFile(path));
        match.setId(path);
        match.setIconName(mimeType.iconName());
        // Files named after the query first, as the applications rank; then the rest in the index's order.
        TextMatcher::Fields name;
        name.add(TextMatcher::Name, info.fileName());
        const TextMatcher::Match ranked = matcher.match(name);
        if (ranked.isMatch()) {
            ranked.applyTo(match);
        } else {
            match.setType(Plasma::QueryMatch::PossibleMatch);
            // Falls with the number of matches already listed: 0.05 for the first, 0.04 with ten
            // before it, 0.001 with 49. The query's limit keeps the size below MaxMatches here, so
            // the value stays above zero.
            match.setRelevance(ContentRelevance * (1 - qreal(matches.size()) / MaxMatches));
        }
        matches.append(match);
    }
    // A query that became invalid during the loop leaves a partial list, which is dropped.
    if (context.isValid()) {
        context.addMatches(matches);
    }
}

#include "baloosearchrunner.moc"
