// SPDX-License-Identifier: GPL-3.0-or-later
#include "helprunner.h"

#include "helpindexsearcher.h"
#include "startmenuutils.h"

#include <KPluginFactory>
#include <KRunner/RunnerContext>

#include <QTextDocumentFragment>

// Answers queries with pages of the help collection, leaving the text search to a
// HelpIndexSearcher in a thread of its own. match() turns the query into word beginnings, has the
// searcher's thread run the search and waits for it, then makes matches whose relevance joins the
// index's order with whether the title holds the query. The thread's event loop must run for as
// long as match() can be called, so it starts in the constructor and ends in the destructor.
K_PLUGIN_CLASS_WITH_JSON(HelpRunner, "kivohelp.json")

namespace {

const int MaxPages = 20;
const int SubtextLength = 120;

// The index matches whole words; a word being typed should find the words it begins.
QString searchInput(const QString &query)
{
    // For example, the half-typed input kio "file man becomes kio* file* man*; a star the user
    // typed at a word's end is not doubled.
    QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        word.remove(QLatin1Char('"'));
        if (!word.endsWith(QLatin1Char('*'))) {
            word += QLatin1Char('*');
        }
    }
    return words.join(QLatin1Char(' '));
}

QString plainSnippet(const QString &html)
{
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
    // The ellipsis counts towards the limit: 119 characters of text and one for the mark.
    if (text.size() > SubtextLength) {
        text = text.left(SubtextLength - 1) + QChar(0x2026);
    }
    return text;
}

} // namespace

HelpRunner::HelpRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args)
    : Plasma::AbstractRunner(parent, metaData, args)
    , m_searcher(new HelpIndexSearcher(StartMenuUtils::userHelpDirectory() + QStringLiteral("/kivohelp.qhc")))
{
    setMinLetterCount(3);
    // Works only for an object without a parent, so the searcher is created without one and
    // deleted by hand.
    m_searcher->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("kivohelp search"));
    m_thread.start();
}

HelpRunner::~HelpRunner()
{
    m_thread.quit();
    // The searcher may be deleted from here only once its thread has ended.
    m_thread.wait();
    delete m_searcher;
}

void HelpRunner::match(Plasma::RunnerContext &context)
{
    const QString query = context.query().trimmed();
    QVector<QHelpSearchResult> pages;
    // Searches run one after the other; one queued behind others may be for a text typed on from since.
    QMetaObject::invokeMethod(
        m_searcher,
        [&] {
            if (context.isValid()) {
                pages = m_searcher->search(searchInput(query), MaxPages);
            }
        },
        Qt::BlockingQueuedConnection);
    if (!context.isValid()) {
        return;
    }

    QList<Plasma::QueryMatch> matches;
    for (int rank = 0; rank < pages.size(); ++rank) {
        const QHelpSearchResult &page = pages.at(rank);
        Plasma::QueryMatch match(this);
        match.setMatchCategory(QStringLiteral("Help"));
        match.setText(page.title());
        match.setSubtext(plainSnippet(page.snippet()));
        match.setData(page.url());
        match.setId(page.url().toString());
        match.setIconName(QStringLiteral("help-contents"));
        // The index ranks the pages; a title that names the query goes first.
        const bool exact = page.title().compare(query, Qt::CaseInsensitive) == 0;
        const bool inTitle = page.title().contains(query, Qt::CaseInsensitive);
        match.setType(exact ? Plasma::QueryMatch::ExactMatch : Plasma::QueryMatch::PossibleMatch);
        // With 20 pages at most, a title hit at the last rank gets 0.9 - 0.19 = 0.71, still ahead
        // of the best page without one at 0.7. A larger MaxPages would let the two bands overlap.
        match.setRelevance(qMax(0.1, (inTitle ? 0.9 : 0.7) - rank * 0.01));
        matches << match;
    }
    context.addMatches(matches);
}

#include "helprunner.moc"
