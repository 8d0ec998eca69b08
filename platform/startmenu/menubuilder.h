// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/**
 * Writes the menu directory from the installed applications.
 *
 * Applications are sorted into the main categories of the XDG menu
 * (Multimedia, Development, Education, Games, Graphics, Internet, Office,
 * Science, Settings, System, Utilities) by their first known Categories value;
 * the rest go to "Other". Each non-empty category becomes a folder with a
 * ".directory" file (Name, Comment, Icon and a SortOrder list of its
 * applications by name) and, under their desktop file ids, links to its
 * applications' installed desktop files (StartMenuUtils::installedDesktopFile()
 * follows them). The menu folder's own ".directory" lists the categories in
 * the same way.
 *
 * Desktop files are read and checked by KivoDesktopEntry: files that cannot
 * be read, are not UTF-8, have no "Desktop Entry" group, are invalid or no
 * application, and those whose id is too long for a file name are skipped
 * with a debug message; hidden ones, those for other desktops than "Kivo" and
 * those whose TryExec program is missing silently.
 * Safe to run on any thread.
 */
class MenuBuilder
{
public:
    explicit MenuBuilder(const QString &menuDir);

    /**
     * Builds the tree from @p applicationDirs (highest precedence first: an
     * application id found in an earlier folder hides the same id in later
     * ones) and swaps it in place of the menu directory.
     * @return false when the tree could not be written; the old one stays
     * then, and @p error (if given) says why.
     */
    bool build(const QStringList &applicationDirs, QString *error = nullptr) const;

    /** The "applications" folders of the XDG data directories, the user's first. */
    static QStringList applicationDirs();

private:
    QString m_menuDir;
};
