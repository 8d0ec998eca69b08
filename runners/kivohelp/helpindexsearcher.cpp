// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpindexsearcher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <QTimer>

namespace {

const int SearchTimeout = 5000;

} // namespace

HelpIndexSearcher::HelpIndexSearcher(const QString &collectionFile)
    : m_collectionFile(collectionFile)
{ }

HelpIndexSearcher::~HelpIndexSearcher()
{
    delete m_searchEngine;
    delete m_engine;
}

bool HelpIndexSearcher::open()
{
    if (m_searchEngine) {
        return true;
    }
    // The menu copies the collection at start; until then there is nothing to search.
    if (!QFileInfo(m_collectionFile).isReadable()) {
        return false;
    }
    m_engine = new QHelpEngineCore(m_collectionFile, this);
    m_searchEngine = new QHelpSearchEngine(m_engine, this);
    return true;
}

QVector<QHelpSearchResult> HelpIndexSearcher::search(const QString &query, int count)
{
    if (!open()) {
        return {};
    }
    QEventLoop loop;
    bool finished = false;
    connect(m_searchEngine, &QHelpSearchEngine::searchingFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A search that never ends must not hold the runner's thread.
    QTimer::singleShot(SearchTimeout, &loop, &QEventLoop::quit);
    m_searchEngine->search(query);
    if (!finished) {
        loop.exec();
    }
    if (!finished) {
        m_searchEngine->cancelSearching();
        return {};
    }
    return m_searchEngine->searchResults(0, qMin(count, m_searchEngine->searchResultCount()));
}
