// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KRunner/AbstractRunner>

#include <QMimeDatabase>
#include <QMutex>

#include <atomic>

/**
 * Finds files in the desktop's file index through Baloo's query API. A
 * match's text is the file name, its subtext the absolute path, its data the
 * file URL; its category follows the MIME type: "Folder", "Archive",
 * "Image", "Audio", "Video", otherwise "Document".
 *
 * While the indexer is disabled, does not run on the session bus or has no
 * index yet, queries find nothing and no time is spent on them; the reason is
 * told once in a debug message.
 */
class BalooSearchRunner : public Plasma::AbstractRunner
{
    Q_OBJECT

public:
    BalooSearchRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args);
    ~BalooSearchRunner() override;

    void match(Plasma::RunnerContext &context) override;

private:
    enum Indexer { Unknown, Running, Stopped };

    /** Why the index cannot be searched now; empty when it can. */
    QString unavailableReason();

    std::atomic<Indexer> m_indexer{Unknown};
    // The reason told last, so that each is told once.
    QMutex m_toldMutex;
    QString m_toldReason;
    const QMimeDatabase m_mimeDatabase;
};
