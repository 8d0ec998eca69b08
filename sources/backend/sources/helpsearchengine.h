// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QHelpEngineCore;
class QHelpSearchEngine;

/**
 * Keeps the user's copy of the installed help collection and its full-text
 * index: prepare() copies the collection into the user's data folder and has
 * the help library index it when either is missing. The help viewer opens the
 * copy; the help runner searches its index.
 */
class HelpSearchEngine : public QObject
{
    Q_OBJECT
public:
    static HelpSearchEngine *instance();

    /** The user's copy of the collection, whether or not it exists yet. */
    QString collectionFile() const;
    /** The folder of the copy's full-text index. */
    QString indexDirectory() const;

    /** Returns at once; indexing, when needed, goes on in the background. */
    void prepare();
    /** prepare() started indexing, which has not finished yet. */
    bool isIndexing() const;

Q_SIGNALS:
    /** The index that prepare() started is complete. */
    void indexingFinished();

private:
    HelpSearchEngine();
    void onIndexingFinished();

    QString m_sourceCollection;
    QString m_dataDirectory;
    QString m_collectionFile;
    QHelpEngineCore *m_engine = nullptr;
    QHelpSearchEngine *m_searchEngine = nullptr;
};
