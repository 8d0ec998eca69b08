// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpsearchengine.h"

#include "kivologging.h"
#include "startmenuutils.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>

HelpSearchEngine *HelpSearchEngine::instance()
{
    static HelpSearchEngine engine;
    return &engine;
}

HelpSearchEngine::HelpSearchEngine()
    : m_sourceCollection(StartMenuUtils::installedHelpCollection())
    , m_dataDirectory(StartMenuUtils::userHelpDirectory())
    , m_collectionFile(m_dataDirectory + QStringLiteral("/kivohelp.qhc"))
{ }

QString HelpSearchEngine::collectionFile() const
{
    return m_collectionFile;
}

QString HelpSearchEngine::indexDirectory() const
{
    return m_dataDirectory + QStringLiteral("/.kivohelp/fts");
}

void HelpSearchEngine::prepare()
{
    const QFileInfo copy(m_collectionFile);
    const QFileInfo index(indexDirectory());
    if (copy.isReadable() && index.isReadable() && index.size() > 0) {
        return;
    }
    if (isIndexing()) {
        return;
    }

    {
        // The copy must be writable; the library keeps the index beside it.
        QDir().mkpath(m_dataDirectory);
        QHelpEngineCore source(m_sourceCollection, this);
        if (!source.copyCollectionFile(m_collectionFile)) {
            qCDebug(LOG_GENERAL) << "Cannot copy the help collection" << m_sourceCollection << "to" << m_collectionFile
                                 << source.error();
        }
    }

    m_engine = new QHelpEngineCore(m_collectionFile);
    // Set up before the search engine exists: it answers the engine's set-up with an indexing
    // of its own, which would run beside this one.
    m_engine->setupData();
    m_searchEngine = new QHelpSearchEngine(m_engine);
    connect(m_searchEngine, &QHelpSearchEngine::indexingFinished, this, &HelpSearchEngine::onIndexingFinished);
    m_searchEngine->reindexDocumentation();
}

bool HelpSearchEngine::isIndexing() const
{
    return m_searchEngine;
}

void HelpSearchEngine::onIndexingFinished()
{
    m_searchEngine->deleteLater();
    m_engine->deleteLater();
    m_searchEngine = nullptr;
    m_engine = nullptr;
    Q_EMIT indexingFinished();
}
