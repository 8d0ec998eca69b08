// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * The start menu's search settings, group "Search" of "kivo-start-menurc" in
 * the user's configuration folder (the file MenuSettings reads). Values hold
 * their defaults until load(), which reads the file as it is now; a missing
 * file or key gives the default.
 *
 * Keys and defaults: IndexApplications, IndexSettings, IndexDocuments,
 * IndexMedia, IndexArchives, IndexHelp (which result categories the search
 * shows; all true), IdleModeIndexing (index files only while the screen saver
 * runs; false), LimitIndexSize (false) and IndexSizeLimit (in GiB; 10).
 */
class SearchSettings : public QObject
{
    Q_OBJECT
public:
    explicit SearchSettings(QObject *parent = nullptr);

    /** The settings file's path. */
    static QString filePath();

    void load();
    /** Writes the values changed through the setters; other keys of the file stay as they are. */
    void save();

    bool indexApplications() const;
    bool indexSettings() const;
    bool indexDocuments() const;
    bool indexMedia() const;
    bool indexArchives() const;
    bool indexHelp() const;
    bool idleModeIndexing() const;
    bool limitIndexSize() const;
    int indexSizeLimit() const;

    void setLimitIndexSize(bool limit);

private:
    bool m_indexApplications = true;
    bool m_indexSettings = true;
    bool m_indexDocuments = true;
    bool m_indexMedia = true;
    bool m_indexArchives = true;
    bool m_indexHelp = true;
    bool m_idleModeIndexing = false;
    bool m_limitIndexSize = false;
    int m_indexSizeLimit = 10;
    bool m_limitIndexSizeChanged = false;
};
