// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QProcess;

/**
 * Keeps the user's copy of the installed help collection and its full-text
 * index: prepare() has a child process (kivo-help-indexer) copy the
 * collection into the user's data folder and index it when either is
 * missing; the help library stays out of the menu. The help viewer opens the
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
    static QString indexerProgram();
    void onIndexingFinished();

    QString m_sourceCollection;
    QString m_dataDirectory;
    QString m_collectionFile;
    QProcess *m_indexer = nullptr;
};
