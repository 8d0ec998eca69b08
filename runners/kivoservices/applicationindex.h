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
 *
 * What a reading found is kept in a cache file (cacheFile()), so that the
 * next reading, also in the next session, parses only the desktop files that
 * changed since.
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
        QString command; ///< the command line of Exec without its field codes
        TextMatcher::Fields fields;
    };
    using Applications = QVector<Application>;

    explicit ApplicationIndex(QObject *parent = nullptr);
    ~ApplicationIndex() override;

    /** The current applications; until the first reading is done, waits for it. */
    std::shared_ptr<const Applications> applications() const { return m_index.records(); }

    /**
     * Reads the applications that the menu shows from @p menuDir, on the
     * calling thread. With a @p cacheFile, the files whose size, times and
     * inode are those of the cache's last reading in the same language are
     * taken from it, not parsed, and the cache is written anew when anything
     * changed. A cache that cannot be read or does not hold together is
     * ignored, with a debug message. Files with a TryExec, or another key
     * checked against the system rather than the file, are parsed each time.
     */
    static Applications read(const QString &menuDir, const QString &cacheFile = QString());

    /** The cache of read(), in the start menu's folder of the user's cache. */
    static QString cacheFile();

    /** Exec without field codes ("%U", ...), "%%" as "%": the command a terminal can run. */
    static QString commandLine(const QString &exec);

private:
    static QStringList foldersToWatch();

    PreparedIndex<Applications> m_index;
};
