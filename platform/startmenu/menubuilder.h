// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

/**
 * Writes the menu directory from the installed applications.
 *
 * The layout is the desktop's XDG application menu, as KService reads it
 * (menuFile(): the menu file of XDG_MENU_PREFIX, the desktop's own, with the
 * user's edits in ~/.config/menus): its menus, their Include and Exclude
 * rules and their order. Every menu that holds applications becomes one folder
 * of the menu directory, sub-menus too, named after its path in the menu
 * ("Games-Arcade"), in the order of the menu. Its ".directory" file keeps the
 * menu's name, comment and icon in every language, and a SortOrder of its
 * applications. Applications of the top menu lie in the menu directory
 * itself, whose ".directory" orders the folders. An application that
 * KService's database lacks (new since it was built, or dropped by its reader,
 * as a desktop file that starts with a UTF-8 byte-order mark) goes beside one
 * of the same categories, else into the menu named after its main category,
 * else into the top menu.
 *
 * Without a menu file, applications are sorted into the main categories of
 * the XDG menu (Multimedia, Development, Education, Games, Graphics, Internet,
 * Office, Science, Settings, System, Utilities) by their first known
 * Categories value, the rest into "Other"; categories and applications are in
 * name order.
 *
 * Applications appear under their desktop file ids as links to their
 * installed desktop files (StartMenuUtils::installedDesktopFile() follows
 * them). Desktop files are read and checked by KivoDesktopEntry: files that
 * cannot be read, are not UTF-8, have no "Desktop Entry" group, are invalid or
 * no application, and those whose id is too long for a file name are skipped
 * with a debug message; hidden ones, those for
 * other desktops than "Kivo" and those whose TryExec program is missing
 * silently. A build over the menu file leaves its layout (the menu's folders,
 * where each application was and what its desktop file said) in a ".layout"
 * file of the tree, and the next build or placeChanges() reads it back. After
 * a build of its own, a builder reads again only the desktop files that
 * changed since; it keeps nothing of them in memory between builds. Safe to
 * run on any thread, one build at a time.
 */
class MenuBuilder
{
public:
    explicit MenuBuilder(const QString &menuDir);

    /** The menu directory that the builder writes. */
    QString menuDir() const;

    /**
     * Builds the tree and swaps it in place of the menu directory. KService's
     * database is rebuilt first, by kbuildsycoca5 in a process of its own,
     * when a source folder is newer than the database or @p sourcesChanged
     * says that the sources changed since the last build (a change during an
     * earlier rebuild of the database may be missing from it).
     * @return false when the tree could not be written; the old one stays
     * then, and @p error (if given) says why.
     */
    bool build(QString *error = nullptr, bool sourcesChanged = false);
    /** Builds the main categories over @p applicationDirs, whatever the menu files say. */
    bool build(const QStringList &applicationDirs, QString *error = nullptr);

    /** Whether placeChanges() can run: the tree in use was built over the menu file. */
    bool canPlaceChanges() const;
    /**
     * Writes the menu of the last build again with the applications as they
     * are now, without KService's database, so that a change shows before the
     * database is rebuilt: removed and hidden applications leave, and each
     * stays where it was while its categories stay the same. A new
     * application, one whose categories changed and one that the menu left
     * out but that changed since go beside an application of the same
     * categories, else into the menu named after its main category, else into
     * the top menu; the next build() follows the menu's rules again.
     * @return false without an earlier build over the menu file, when its
     * layout cannot be read (a build writes it anew) or when the tree could
     * not be written.
     */
    bool placeChanges(QString *error = nullptr);

    /** The trees of earlier builds, all but the one in use. */
    QStringList earlierTrees() const;
    /** Removes trees of earlier builds; safe beside a build. */
    static void removeTrees(const QStringList &trees);
    /**
     * Whether a build leaves the earlier trees, for a caller that removes
     * them once it has announced the new one; false at first.
     */
    void setKeepsEarlierTrees(bool keeps);

    /** Whether KService's database misses a change of the sourceDirs(). */
    static bool databaseIsStale();
    /** Rebuilds KService's database with kbuildsycoca5 and waits until the new one is in place. */
    static void rebuildDatabase();

    /** The XDG menu file that KService reads; empty when there is none. */
    static QString menuFile();

    /** The "applications" folders of the XDG data directories, the user's first. */
    static QStringList applicationDirs();

    /**
     * Existing folders whose changes change the menu: the applications
     * folders with their subfolders, the menu files' and the ".directory"
     * files' folders.
     */
    static QStringList sourceDirs();

    /** What a desktop file's check found, for the version of the file it read. */
    struct Check
    {
        QDateTime modified;
        qint64 size = -1;
        bool listed = false;
        bool lasting = true; // false: to be checked again at the next build
        QString name;
        QStringList categories;
    };
    using CheckCache = QHash<QString, Check>; // by the desktop file's path

    struct Layout; // what a build over the menu file found; the builder's own

private:
    bool finish(bool written);

    QString m_menuDir;
    bool m_keepsEarlierTrees = false;
    bool m_wroteTree = false; // the tree in use; an earlier session's may be in another language
};
