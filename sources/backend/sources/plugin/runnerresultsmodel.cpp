// SPDX-License-Identifier: GPL-3.0-or-later
#include "runnerresultsmodel.h"

#include "kivodirs.h"
#include "resultsmodel.h"
#include "searchdetails.h"
#include "searchmatchactions.h"
#include "searchsettings.h"

#include <KRunner/AbstractRunner>
#include <KRunner/RunnerManager>

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Compared with the match categories as the runners give them, untranslated. Besides having a
// switch in categoryShown(), these two categories get fixed weights in categoryData().
const QString Applications = QStringLiteral("Applications");
const QString Settings = QStringLiteral("Settings");

// These search indexes on disk and may take far longer than the others.
const QStringList SeparateRunners{QStringLiteral("kivobaloosearch"), QStringLiteral("kivohelp")};

// Both numbers are only capacities reserved ahead; a longer list still grows past them, so neither
// limits what is shown.
const int ReservedCategories = 16;
const int ReservedMatches = 40;

// Punctuation that stands alone, with no other punctuation before or after it.
const QRegularExpression &lonePunctuation()
{
    // The look-arounds consume nothing, so only the mark itself is replaced. The hyphen of
    // "foo-bar" matches, both hyphens of "foo--bar" stay because each touches another mark, and
    // "c++" stays because a plus is a symbol, not punctuation, in Unicode.
    static const QRegularExpression expression(QStringLiteral("(?<=^|[^\\p{P}])(\\p{P})(?=$|[^\\p{P}])"));
    return expression;
}

// Turns lone punctuation into spaces, then drops words of one character: "foo-bar" becomes "foo
// bar", and "a-b" becomes an empty text.
QString prepareQuery(QString query)
{
    // A text of one character is kept as it is; the loop below would drop it and nothing could be
    // found for it.
    if (query.size() < 2) {
        return query;
    }
    query.replace(lonePunctuation(), QStringLiteral(" "));
    QString result;
    const QStringList parts = query.split(QLatin1Char(' '));
    for (const QString &part : parts) {
        // Only parts of exactly one character go. Empty parts pass through and keep their space
        // once a word has been taken, so "foo " keeps its trailing space, while a text of several
        // spaces ends up empty.
        if (part.size() == 1) {
            continue;
        }
        if (!result.isEmpty()) {
            result += QLatin1Char(' ');
        }
        result += part;
    }
    return result;
}

bool categoryShown(const QString &category, const SearchSettings &settings)
{
    // Maps a category to the settings getter that switches it; three media categories share one
    // getter. A new category with a switch of its own needs an entry here.
    static const QHash<QString, bool (SearchSettings::*)() const> switches{
        {Applications, &SearchSettings::indexApplications},
        {Settings, &SearchSettings::indexSettings},
        {QStringLiteral("Archive"), &SearchSettings::indexArchives},
        {QStringLiteral("Help"), &SearchSettings::indexHelp},
        {QStringLiteral("Document"), &SearchSettings::indexDocuments},
        {QStringLiteral("Audio"), &SearchSettings::indexMedia},
        {QStringLiteral("Image"), &SearchSettings::indexMedia},
        {QStringLiteral("Video"), &SearchSettings::indexMedia},
    };
    // A category without an entry yields a null member pointer and counts as shown, as "Folder"
    // does.
    const auto shown = switches.value(category);
    return !shown || (settings.*shown)();
}

// The categories of the menu's runners, shown as section titles; lupdate
// finds them through these marks.
[[maybe_unused]] const char *const CategoryNames[] = {
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Applications"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Archive"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Audio"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Document"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Folder"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Help"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Image"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Settings"),
    QT_TRANSLATE_NOOP("RunnerResultsModel", "Video"),
};

// The context must be the one used in the marks above, or no translation is found. Qt then returns
// the source text, so an unknown category shows under its own name.
QString translatedCategory(const QString &category)
{
    return QCoreApplication::translate("RunnerResultsModel", category.toUtf8().constData());
}

} // namespace

// The manager added here becomes m_sources[0]. setAllowedRunners() relies on that, since it keeps
// the first source and replaces those after it.
RunnerResultsModel::RunnerResultsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    SearchDetails::registerConversions();
    m_manager = addManager();
    m_categories.reserve(ReservedCategories);
    m_matches.reserve(ReservedCategories);
}

// The managers are children of this object and would be deleted by QObject anyway, but only after
// the members are gone and without the disconnect and reset of deleteManager().
RunnerResultsModel::~RunnerResultsModel()
{
    for (const Source &source : qAsConst(m_sources)) {
        deleteManager(source.manager);
    }
}

QString RunnerResultsModel::configFile()
{
    const QString shipped = QString::fromStdString(GetKivoDataFile("kivo-start-menu/krunnerrc"));
    return shipped.isEmpty() ? QStringLiteral("/usr/share/kivo-start-menu/krunnerrc") : shipped;
}

// Appends to m_sources, which may move its elements: a Source pointer or reference obtained
// earlier must not be used after this call.
Plasma::RunnerManager *RunnerResultsModel::addManager()
{
    auto *manager = new Plasma::RunnerManager(configFile(), this);
    // The lambda passes the manager along because all managers report to the same method, which
    // has to know whose matches to replace.
    connect(manager, &Plasma::RunnerManager::matchesChanged, this,
        [this, manager](const QList<Plasma::QueryMatch> &matches) { onMatchesChanged(manager, matches); });
    connect(manager, &Plasma::RunnerManager::queryFinished, this, [this, manager] { onQueryFinished(manager); });
    connect(manager, &Plasma::RunnerManager::setSearchTerm, this, &RunnerResultsModel::queryStringChangeRequested);
    Source source;
    source.manager = manager;
    m_sources.append(source);
    return manager;
}

// Leaves the entry in m_sources with a dangling pointer; a caller that goes on using the list must
// remove the entry right after.
void RunnerResultsModel::deleteManager(Plasma::RunnerManager *manager)
{
    // A runner that still matches adds its matches to the context of the
    // manager's query, which goes with the manager: reset() leaves the running
    // jobs a context of their own. The runners stay until their jobs end.
    // The reset reports empty matches at once, to a model that may be going.
    disconnect(manager, nullptr, this, nullptr);
    manager->reset();
    delete manager;
}

// The pointer leads into m_sources and holds only until that list changes. The result is null for
// a manager that is not listed.
RunnerResultsModel::Source *RunnerResultsModel::sourceOf(const QObject *manager)
{
    for (Source &source : m_sources) {
        if (source.manager == manager) {
            return &source;
        }
    }
    return nullptr;
}

QString RunnerResultsModel::queryString() const
{
    return m_queryString;
}

bool RunnerResultsModel::querying() const
{
    return m_querying;
}

Plasma::RunnerManager *RunnerResultsModel::runnerManager() const
{
    return m_manager;
}

// The keys in the order of the top-level rows, untranslated.
QStringList RunnerResultsModel::categories() const
{
    return m_categories;
}

// Rebuilds the separate managers from scratch and keeps the shared one. No query is launched here,
// so newly allowed runners deliver nothing until the next queryRunner().
void RunnerResultsModel::setAllowedRunners(const QStringList &ids)
{
    // Runs from the back so that a removal doesn't shift the entries still to come, and stops
    // before index 0, the shared manager.
    for (int i = m_sources.size() - 1; i > 0; --i) {
        deleteManager(m_sources.at(i).manager);
        m_sources.remove(i);
    }
    // For example, the file and help runners alone leave the shared list empty: the first of them
    // moves to the shared manager and the other gets its own.
    QStringList shared;
    QStringList separate;
    for (const QString &id : ids) {
        (SeparateRunners.contains(id) ? separate : shared) << id;
    }
    // An empty list would allow every installed runner.
    if (shared.isEmpty() && !separate.isEmpty()) {
        shared << separate.takeFirst();
    }
    m_manager->setAllowedRunners(shared);
    for (const QString &id : qAsConst(separate)) {
        Plasma::RunnerManager *manager = addManager();
        manager->setAllowedRunners({id});
        // A manager without its runner (not installed) would only slow down the end of every query.
        if (!manager->runner(id)) {
            deleteManager(manager);
            // addManager() appended this entry last, so this removes exactly the manager just
            // deleted.
            m_sources.removeLast();
        }
    }
}

Plasma::AbstractRunner *RunnerResultsModel::runner(const QString &id) const
{
    for (const Source &source : m_sources) {
        if (Plasma::AbstractRunner *found = source.manager->runner(id)) {
            return found;
        }
    }
    return nullptr;
}

void RunnerResultsModel::setQuerying(bool querying)
{
    if (m_querying != querying) {
        m_querying = querying;
        Q_EMIT queryingChanged();
    }
}

// Only starts the search: matches arrive later through onMatchesChanged(), and onQueryFinished()
// tells the end. The text is stored before anything else happens, so slots that read queryString()
// see the new one.
void RunnerResultsModel::queryRunner(QString query, const QString &runner)
{
    // The stored text is the prepared one. After "foo-bar" was stored as "foo bar", typing "foo
    // bar " ends here, whereas "foo-bar" again goes on and is compared per manager below.
    if (query.trimmed() == m_queryString.trimmed() && runner == m_runner) {
        return;
    }
    query = prepareQuery(query);
    m_runner = runner;
    m_queryString = query;

    if (query.isEmpty()) {
        clear();
        Q_EMIT queryStringChanged(m_queryString);
        return;
    }
    // A lone space comes here, as prepareQuery() returns it unchanged. The text is announced, but
    // the rows and a running search stay.
    if (query.trimmed().isEmpty()) {
        Q_EMIT queryStringChanged(m_queryString);
        return;
    }

    // A single runner is asked in its own manager only.
    Plasma::RunnerManager *only = nullptr;
    if (!runner.isEmpty()) {
        for (const Source &source : qAsConst(m_sources)) {
            if (source.manager->runner(runner)) {
                only = source.manager;
                break;
            }
        }
        // When no manager has loaded the runner, the shared one is still asked with that id.
        if (!only) {
            only = m_manager;
        }
    }
    bool launched = false;
    for (Source &source : m_sources) {
        if (only && source.manager != only) {
            // Cleared before the reset, so that the end of this manager's old search is ignored
            // and the other managers don't wait for it.
            source.querying = false;
            source.manager->reset();
            source.matches.clear();
            continue;
        }
        // A manager ignores the text it already searches for; it would never finish.
        if (source.manager->query() == query && !source.querying) {
            continue;
        }
        // The previous query's matches stay on screen until the next batch comes.
        source.matches.clear();
        // Launching ends the manager's previous query, which reports finished
        // then: only the end of the new one counts.
        source.querying = false;
        source.manager->launchQuery(query, only ? runner : QString());
        // Read back from the manager because onQueryFinished() compares with the manager's own
        // form of the text, which need not equal the one passed in.
        source.query = source.manager->query();
        source.querying = true;
        launched = true;
    }
    // If every manager was skipped, no end will be reported, and a querying state set here would
    // stay on.
    if (launched) {
        m_previousRows = true;
        setQuerying(true);
    }
    Q_EMIT queryStringChanged(m_queryString);
}

// A batch replaces the manager's earlier matches as a whole instead of adding to them; the tree is
// then merged anew from all managers.
void RunnerResultsModel::onMatchesChanged(Plasma::RunnerManager *manager, const QList<Plasma::QueryMatch> &matches)
{
    Source *source = sourceOf(manager);
    if (source) {
        source->matches = matches;
    }
    const QHash<QString, QVector<Plasma::QueryMatch>> byCategory = mergedMatches();
    // A manager that found nothing leaves the previous text's rows until
    // another one brings matches or the search ends: the list would empty,
    // and its rows be made again, between two batches of one search.
    if (byCategory.isEmpty() && m_previousRows) {
        for (const Source &other : qAsConst(m_sources)) {
            if (other.querying && &other != source) {
                return;
            }
        }
    }
    showMatches(byCategory);
}

// Goes through m_sources in order, which puts the shared manager's matches first in each category.
// A category is created with its first match, so none is ever empty.
QHash<QString, QVector<Plasma::QueryMatch>> RunnerResultsModel::mergedMatches()
{
    const SearchSettings &settings = searchSettings();
    QHash<QString, QVector<Plasma::QueryMatch>> byCategory;
    byCategory.reserve(ReservedCategories);
    for (const Source &source : qAsConst(m_sources)) {
        for (const Plasma::QueryMatch &match : source.matches) {
            const QString category = match.matchCategory();
            // A row that would do nothing is left out rather than shown.
            if (!categoryShown(category, settings) || !Utils::searchMatchCanRun(match)) {
                continue;
            }
            auto it = byCategory.find(category);
            if (it == byCategory.end()) {
                it = byCategory.insert(category, {match});
                it->reserve(ReservedMatches);
            } else {
                it->append(match);
            }
        }
    }
    return byCategory;
}

// Ends the time of the previous text's rows even when the matches are equal, and signals
// matchesChanged() in that case too.
void RunnerResultsModel::showMatches(const QHash<QString, QVector<Plasma::QueryMatch>> &byCategory)
{
    m_previousRows = false;
    // The same matches again (a runner of its own manager that found nothing again) leave the rows as they are.
    if (byCategory != m_matches) {
        // Categories and matches must change inside the same reset, because each match index holds
        // its category's position in m_categories.
        beginResetModel();
        m_matches = byCategory;
        // The order of hash keys is arbitrary, so the category rows have no meaningful order here;
        // a view sorts them by the type and relevance roles.
        m_categories = byCategory.keys();
        endResetModel();
    }
    Q_EMIT matchesChanged();
}

// Called once per merge. The reference holds only until the next call, which may replace the
// object, so it must not be kept.
const SearchSettings &RunnerResultsModel::searchSettings()
{
    // The settings page writes the file anew; a rewrite in place changes its size or time.
    struct stat status;
    const QByteArray path = QFile::encodeName(SearchSettings::filePath());
    const bool exists = ::stat(path.constData(), &status) == 0;
    // A missing file gives the all-zero stamp: its settings are loaded once and not again until
    // the file appears.
    const SettingsStamp stamp = exists
        ? SettingsStamp(status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec)
        : SettingsStamp();
    // The check for null is needed for the first call without a file, when the new stamp equals
    // the initial one.
    if (!m_settings || stamp != m_settingsStamp) {
        m_settings = std::make_unique<SearchSettings>();
        m_settings->load();
        m_settingsStamp = stamp;
    }
    return *m_settings;
}

// Counts an end only if the source still waits for it and the manager still holds the launched
// text; late reports of a replaced query are dropped. The search as a whole ends with the last
// source.
void RunnerResultsModel::onQueryFinished(Plasma::RunnerManager *manager)
{
    Source *source = sourceOf(manager);
    if (!source || !source->querying || manager->query() != source->query) {
        return;
    }
    source->querying = false;
    for (const Source &source : qAsConst(m_sources)) {
        if (source.querying) {
            return;
        }
    }
    // Nothing found anywhere: the previous text's rows go now.
    if (m_previousRows) {
        showMatches(mergedMatches());
    }
    setQuerying(false);
}

void RunnerResultsModel::clear()
{
    for (Source &source : m_sources) {
        source.manager->reset();
        source.manager->matchSessionComplete();
        source.matches.clear();
        source.querying = false;
    }
    setQuerying(false);
    m_previousRows = false;
    beginResetModel();
    m_categories.clear();
    m_matches.clear();
    endResetModel();
}

// Match indexes carry their category's row plus one as internal id, and category indexes carry 0.
// Row 2 under category row 1 has id 2, so the category is 2 - 1 = 1. The range checks catch an
// index kept from before a reset, whose category or row may no longer exist.
Plasma::QueryMatch RunnerResultsModel::fetchMatch(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() == 0) {
        return Plasma::QueryMatch(nullptr);
    }
    const int category = int(index.internalId()) - 1;
    if (category >= m_categories.size()) {
        return Plasma::QueryMatch(nullptr);
    }
    const QVector<Plasma::QueryMatch> matches = m_matches.value(m_categories.at(category));
    if (index.row() >= matches.size()) {
        return Plasma::QueryMatch(nullptr);
    }
    return matches.at(index.row());
}

QJsonObject RunnerResultsModel::details(const QModelIndex &index) const
{
    return Utils::searchMatchDetails(fetchMatch(index));
}

void RunnerResultsModel::triggerMatch(const QModelIndex &index, const QString &actionId, const QVariant &argument)
{
    Q_UNUSED(argument)
    const Plasma::QueryMatch match = fetchMatch(index);
    // The match is a copy of its own, so it outlives a model reset that the action may cause. An
    // index without a match does nothing; only an id that the match doesn't offer is reported.
    if (match.isValid() && !Utils::triggerSearchMatchAction(match, actionId)) {
        std::fprintf(stderr, "Unknown actionId: %s\n", actionId.toUtf8().constData());
        std::fflush(stderr);
    }
}

// Builds the ids that fetchMatch() and parent() decode; the three must change together.
QModelIndex RunnerResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0) {
        return QModelIndex();
    }
    if (parent.isValid()) {
        // Only category rows have children, so a match as parent is refused, as is a row beyond
        // either list.
        if (parent.internalId() != 0 || parent.row() >= m_categories.size()
            || row >= m_matches.value(m_categories.at(parent.row())).size()) {
            return QModelIndex();
        }
        return createIndex(row, column, quintptr(parent.row() + 1));
    }
    return row < m_categories.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
}

QModelIndex RunnerResultsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0) {
        return QModelIndex();
    }
    // The id alone gives the parent: a child with id 3 belongs to category row 2.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int RunnerResultsModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children. The invalid root index has column -1 and
    // passes.
    if (parent.column() > 0) {
        return 0;
    }
    if (!parent.isValid()) {
        return m_categories.size();
    }
    if (parent.internalId() != 0 || parent.row() >= m_categories.size()) {
        return 0;
    }
    return m_matches.value(m_categories.at(parent.row())).size();
}

int RunnerResultsModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

// The row must be in range, which data() checks before calling.
QVariant RunnerResultsModel::categoryData(int row, int role) const
{
    const QString &category = m_categories.at(row);
    const QVector<Plasma::QueryMatch> matches = m_matches.value(category);
    switch (role) {
    case Qt::DisplayRole:
        return translatedCategory(category);
    // Fixed values far above KRunner's match types put applications before settings, and both
    // before the rest, in a descending sort. Other categories take the highest type among their
    // matches.
    case ResultsModel::TypeRole: {
        if (category == Applications) {
            return 10000;
        }
        if (category == Settings) {
            return 1000;
        }
        int type = 0;
        for (const Plasma::QueryMatch &match : matches) {
            type = qMax(type, int(match.type()));
        }
        return type;
    }
    // The best match counts, plus a weight: 0.8 gives 10000.8 for applications and 1000.8 for
    // settings, and stays 0.8 elsewhere.
    case ResultsModel::RelevanceRole: {
        qreal relevance = 0.0;
        for (const Plasma::QueryMatch &match : matches) {
            relevance = qMax(relevance, match.relevance());
        }
        if (category == Applications) {
            relevance += 10000.0;
        } else if (category == Settings) {
            relevance += 1000.0;
        }
        return relevance;
    }
    case ResultsModel::IsCategoryRole:
        return true;
    default:
        return QVariant();
    }
}

QVariant RunnerResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this) {
        return QVariant();
    }
    if (index.internalId() == 0) {
        return index.row() < m_categories.size() ? categoryData(index.row(), role) : QVariant();
    }
    const Plasma::QueryMatch match = fetchMatch(index);
    if (!match.isValid()) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return match.text();
    case Qt::DecorationRole:
        return Utils::searchMatchIcon(match);
    case Qt::ToolTipRole:
        // Built anew at each request. Wrapped in SearchDetails so that QML can read the fields,
        // while the conversions registered in the constructor serve views that want text.
        return QVariant::fromValue(SearchDetails(details(index)));
    case ResultsModel::MenuRole:
        return Utils::searchMatchActionList(match);
    case ResultsModel::IdRole:
        return match.id();
    case ResultsModel::TypeRole:
        return int(match.type());
    case ResultsModel::RelevanceRole:
        return match.relevance();
    case ResultsModel::EnabledRole:
        return match.isEnabled();
    case ResultsModel::MatchCategoryRole:
        return match.matchCategory();
    case ResultsModel::SearchCategoryRole:
        // A valid match proves that its category is in range, so the lookup needs no check of its
        // own. This is the raw key; the section role below gives the translated title.
        return m_categories.at(int(index.internalId()) - 1);
    case ResultsModel::SubtextRole:
        return match.subtext();
    case ResultsModel::MultiLineRole:
        return match.isMultiLine();
    case ResultsModel::IsCategoryRole:
        return false;
    case ResultsModel::DataRole:
        return match.data();
    case ResultsModel::SectionRole:
        return translatedCategory(m_categories.at(int(index.internalId()) - 1));
    default:
        return QVariant();
    }
}

// Category rows get no flags at all, which keeps them from being selected or dragged like a
// result.
Qt::ItemFlags RunnerResultsModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags defaults = QAbstractItemModel::flags(index);
    if (!index.isValid() || index.internalId() == 0) {
        return index.isValid() ? Qt::NoItemFlags : defaults;
    }
    return fetchMatch(index).isValid() ? defaults | Qt::ItemIsDragEnabled : defaults;
}

QStringList RunnerResultsModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

// Only the first index is dragged, whatever the number passed. The shared manager is asked for the
// data even when another manager found the match.
QMimeData *RunnerResultsModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty()) {
        return nullptr;
    }
    const Plasma::QueryMatch match = fetchMatch(indexes.first());
    return match.isValid() ? m_manager->mimeDataForMatch(match) : nullptr;
}

Qt::DropActions RunnerResultsModel::supportedDragActions() const
{
    // Moving is not offered, so a drop target can't take the file away from its place.
    return Qt::CopyAction | Qt::LinkAction;
}
