// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preparedindex.h"
#include "textmatcher.h"

#include <QObject>
#include <QVector>

#include <memory>

/**
 * The applications of the menu directory, held in memory for matching.
 *
 * Read on the global thread pool when the index is created, and again
 * whenever the menu directory changes (it is replaced as a whole when the
 * menu is rebuilt, so its parent folder is watched too); queries never read
 * a file. applications() may be called from any thread.
 */
class ApplicationIndex : public QObject
{
    Q_OBJECT

public:
    struct Application
    {
        QString name; ///< in the user's language
        QString icon; ///< a theme icon name or a file path
        QString desktopFile; ///< the installed desktop file, not its copy in the menu directory
        TextMatcher::Fields fields;
    };
    using Applications = QVector<Application>;

    explicit ApplicationIndex(QObject *parent = nullptr);
    ~ApplicationIndex() override;

    /** The current applications; until the first reading is done, waits for it. */
    std::shared_ptr<const Applications> applications() const { return m_index.records(); }

    /** Reads the applications that the menu shows from @p menuDir, on the calling thread. */
    static Applications read(const QString &menuDir);

private:
    static QStringList foldersToWatch();

    PreparedIndex<Applications> m_index;
};
