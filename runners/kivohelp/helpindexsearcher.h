// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHelpSearchResult>
#include <QObject>
#include <QVector>

class QHelpEngineCore;
class QHelpSearchEngine;

/**
 * Full-text search in a help collection's index. The help library searches
 * asynchronously and wants an event loop, so the searcher lives in a thread of
 * its own, where search() waits for the library's answer.
 */
class HelpIndexSearcher : public QObject
{
    Q_OBJECT
public:
    explicit HelpIndexSearcher(const QString &collectionFile);
    ~HelpIndexSearcher() override;

    /** At most @p count pages for @p query, best first; nothing without a collection or index. */
    QVector<QHelpSearchResult> search(const QString &query, int count);

private:
    bool open();

    QString m_collectionFile;
    QHelpEngineCore *m_engine = nullptr;
    QHelpSearchEngine *m_searchEngine = nullptr;
};
