// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

/**
 * Reads a desktop file (".desktop" or ".directory") through KDE's desktop-file
 * reader, with the display checks of the Desktop Entry Specification for the
 * desktop "Kivo". Strings are UTF-8.
 *
 * A file that cannot be read, is not UTF-8 or has no "Desktop Entry" group is
 * not loaded (with a debug message); every check then fails and every value is
 * empty. The checks take an optional pointer that receives the reason of a
 * failure (a Status), or Ok.
 */
class KivoDesktopEntry
{
public:
    enum Status {
        Ok = 0,
        NotLoaded,
        Invalid, ///< no Name or Type, an unknown Type, an application without Exec, a link without URL
        TypeMismatch, ///< ".directory" files describe folders, ".desktop" files applications or links
        ProgramMissing, ///< TryExec names no executable program
        Hidden, ///< Hidden or NoDisplay is true
        NotShownInKivo, ///< OnlyShowIn without "Kivo", or NotShowIn with it
    };

    explicit KivoDesktopEntry(const std::string &path);
    ~KivoDesktopEntry();
    KivoDesktopEntry(const KivoDesktopEntry &) = delete;
    KivoDesktopEntry &operator=(const KivoDesktopEntry &) = delete;

    bool isLoaded() const;
    bool isValid() const;
    /** The Type fits the file's kind, and the program of TryExec exists. */
    bool isSuitable(int *result) const;
    /** Neither Hidden nor NoDisplay. */
    bool isDisplayable(int *result) const;
    /** OnlyShowIn and NotShowIn let the desktop "Kivo" show the entry. */
    bool isForKivo(int *result) const;

    /** Name in the user's language; empty when the file has no translation of it. */
    std::string localName() const;
    /** Name in the user's language, else the untranslated one. */
    std::string localNameOrFallback() const;
    std::string localIconOrFallback() const;
    std::string localCommentOrFallback() const;
    /** The SortOrder list (comma-separated, as KDE's configuration writes lists). */
    std::vector<std::string> sortOrder() const;
    std::string type() const;
    std::string url() const;
    std::string exec() const;
    /** Any other key of the "Desktop Entry" group, localized when the file translates it. */
    std::string getUnknownValue(const std::string &key) const;
    /** A key of the "Desktop Entry" group as written without a language. */
    std::string untranslatedValue(const std::string &key) const;

    /**
     * From now on the values of the desktop file at @p path take the place of
     * this entry's own wherever that file has the key. Nothing is written. A
     * file that does not load, or an entry that is not loaded, changes
     * nothing. Make the display checks before: they are meant for the
     * entry's own file.
     */
    void overrideWith(const std::string &path);

private:
    class Private;
    std::unique_ptr<Private> d;
};
