// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivodesktopentry.h"

#include "kivofiles.h"
#include "kivologging.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextCodec>

#include <optional>

namespace {

// Reads desktop entries and answers whether and how to show them. Construction loads the entry's
// own file at once, and a failed load simply leaves its optional file empty, which the later calls
// test before they touch the group. A second file can be laid over the first; values are then
// looked up key by key in the overriding file, then in the entry's own. The display checks on
// Hidden, NoDisplay, TryExec and the desktop lists read the own file alone.
const QString DesktopName = QStringLiteral("Kivo");
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Decodes the data once just to inspect the converter's state; MIB 106 is UTF-8. Counting
// remainingChars also rejects a multi-byte sequence cut off at the end of the file, which
// invalidChars alone would miss.
bool isUtf8(const QByteArray &data)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(data.constData(), data.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

std::string utf8(const QString &value)
{
    return value.toStdString();
}

// Lets each check store its reason and return its verdict in one statement; a null result pointer
// just drops the reason.
bool report(int *result, KivoDesktopEntry::Status status)
{
    if (result) {
        *result = status;
    }
    return status == KivoDesktopEntry::Ok;
}

} // namespace

namespace {

// One desktop file, read only: nothing is ever written back.
class DesktopFile
{
public:
    // False, with a debug message, unless the file is readable UTF-8 with a "Desktop Entry" group.
    bool load(const QString &path);

    // Set only for a loaded file.
    std::optional<KDesktopFile> file;
    // Meaningful only while file is set, so readers test file first.
    KConfigGroup group;
};

// Checks size, kind and encoding on the raw bytes before KDE's reader sees the file. A failure
// there returns before file is touched; a missing group is noticed only after parsing, so file is
// reset again to keep "set" equal to "loaded".
bool DesktopFile::load(const QString &path)
{
    // Regular files only, opened without blocking and within a size limit: a
    // FIFO would hang the reader, /dev/zero exhaust its memory.
    QByteArray contents;
    QString error;
    if (!kivoReadSmallFile(path, &contents, &error)) {
        qCDebug(LOG_GENERAL) << "Cannot read desktop file" << path << error;
        return false;
    }
    if (!isUtf8(contents)) {
        qCDebug(LOG_GENERAL) << "Desktop file is not UTF-8:" << path;
        return false;
    }
    if (contents.startsWith(ByteOrderMark)) {
        // KDE's reader takes the mark for part of the first group's name; it
        // reads a copy without it (and is done with it once constructed).
        const QByteArray rest = contents.mid(ByteOrderMark.size());
        QTemporaryFile copy;
        // The flush matters because KDE's reader opens the copy by name and would not see bytes
        // still in this object's buffer.
        if (!copy.open() || copy.write(rest) != rest.size() || !copy.flush()) {
            qCDebug(LOG_GENERAL) << "Cannot read desktop file" << path << copy.errorString();
            return false;
        }
        file.emplace(copy.fileName());
    } else {
        file.emplace(path);
    }
    if (!file->hasGroup("Desktop Entry")) {
        qCDebug(LOG_GENERAL) << "Desktop file has no Desktop Entry group:" << path;
        file.reset();
        return false;
    }
    group = file->desktopGroup();
    return true;
}

} // namespace

// Holds the two layers of an entry. The result of loading the own file is not kept separately:
// own.file tells it.
class KivoDesktopEntry::Private
{
public:
    explicit Private(const QString &path)
        : path(path)
    {
        own.load(path);
    }

    // The group that gives @p key its value: the override's when it has the key.
    const KConfigGroup &groupOf(const char *key) const
    {
        // The choice is made for each key, so an override with just a Name still leaves Icon and
        // Exec to the own file.
        return overrides.file && overrides.group.hasKey(key) ? overrides.group : own.group;
    }

    // Empty when the file is not loaded.
    QString read(const char *key) const { return own.file ? groupOf(key).readEntry(key) : QString(); }

    // Kept as given, for messages and for the ".directory" test in isSuitable().
    QString path;
    DesktopFile own;
    DesktopFile overrides;
};

KivoDesktopEntry::KivoDesktopEntry(const std::string &path)
    : d(std::make_unique<Private>(QString::fromStdString(path)))
{ }

KivoDesktopEntry::~KivoDesktopEntry() = default;

bool KivoDesktopEntry::isLoaded() const
{
    return d->own.file.has_value();
}

bool KivoDesktopEntry::isValid() const
{
    if (!isLoaded()) {
        return false;
    }
    const QString type = d->read("Type");
    bool valid = !d->read("Name").isEmpty();
    if (type == QLatin1String("Application")) {
        // An application that D-Bus can activate needs no command line, so a missing Exec is
        // accepted then.
        valid = valid && (!d->read("Exec").isEmpty() || d->own.group.readEntry("DBusActivatable", false));
    } else if (type == QLatin1String("Link")) {
        valid = valid && !d->read("URL").isEmpty();
    } else {
        // A missing Type reads as an empty string and ends up here too, so it is invalid like an
        // unknown one.
        valid = valid && type == QLatin1String("Directory");
    }
    if (!valid) {
        qCDebug(LOG_GENERAL) << "Desktop file lacks what its Type needs:" << d->path;
    }
    return valid;
}

bool KivoDesktopEntry::isSuitable(int *result) const
{
    if (!isLoaded()) {
        return report(result, NotLoaded);
    }
    const QString type = d->read("Type");
    // The file's name decides which types fit, whereas isValid() looks at the type's required
    // keys.
    const bool fits = d->path.endsWith(QLatin1String(".directory"))
        ? type == QLatin1String("Directory")
        : type == QLatin1String("Application") || type == QLatin1String("Link");
    if (!fits) {
        return report(result, TypeMismatch);
    }
    // tryExec() is also true when the file has no TryExec key.
    return report(result, d->own.file->tryExec() ? Ok : ProgramMissing);
}

bool KivoDesktopEntry::isDisplayable(int *result) const
{
    if (!isLoaded()) {
        return report(result, NotLoaded);
    }
    const bool hidden = d->own.group.readEntry("Hidden", false) || d->own.group.readEntry("NoDisplay", false);
    return report(result, hidden ? Hidden : Ok);
}

bool KivoDesktopEntry::isForKivo(int *result) const
{
    if (!isLoaded()) {
        return report(result, NotLoaded);
    }
    const QStringList onlyShowIn = d->own.group.readXdgListEntry("OnlyShowIn");
    // A missing OnlyShowIn restricts nothing. NotShowIn is tested as well, so an entry that names
    // Kivo in both lists is not shown.
    const bool shown = (onlyShowIn.isEmpty() || onlyShowIn.contains(DesktopName))
        && !d->own.group.readXdgListEntry("NotShowIn").contains(DesktopName);
    return report(result, shown ? Ok : NotShownInKivo);
}

std::string KivoDesktopEntry::localName() const
{
    const QString name = d->read("Name");
    // Detects a translation by comparing the localized with the untranslated text of the same
    // file, so one spelled like the original counts as none: Name=Kate with Name[de]=Kate gives an
    // empty string.
    return isLoaded() && name != d->groupOf("Name").readEntryUntranslated("Name") ? utf8(name) : std::string();
}

std::string KivoDesktopEntry::localNameOrFallback() const
{
    // KConfig's localized read already falls back to the untranslated entry, so no second lookup
    // is needed.
    return getUnknownValue("Name");
}

std::string KivoDesktopEntry::localIconOrFallback() const
{
    return getUnknownValue("Icon");
}

std::string KivoDesktopEntry::localCommentOrFallback() const
{
    return getUnknownValue("Comment");
}

std::vector<std::string> KivoDesktopEntry::sortOrder() const
{
    std::vector<std::string> result;
    if (!isLoaded()) {
        return result;
    }
    // The list comes whole from one file; an override replaces it and is never merged with it.
    const QStringList names = d->groupOf("SortOrder").readEntry("SortOrder", QStringList());
    result.reserve(size_t(names.size()));
    for (const QString &name : names) {
        result.push_back(utf8(name));
    }
    return result;
}

std::string KivoDesktopEntry::type() const
{
    return getUnknownValue("Type");
}

std::string KivoDesktopEntry::url() const
{
    return getUnknownValue("URL");
}

std::string KivoDesktopEntry::exec() const
{
    return getUnknownValue("Exec");
}

void KivoDesktopEntry::overrideWith(const std::string &path)
{
    // Without an own file there is nothing to override, and skipping the load keeps such an entry
    // empty throughout.
    if (isLoaded()) {
        d->overrides.load(QString::fromStdString(path));
    }
}

std::string KivoDesktopEntry::getUnknownValue(const std::string &key) const
{
    return utf8(d->read(key.c_str()));
}

std::string KivoDesktopEntry::untranslatedValue(const std::string &key) const
{
    // Unlike read(), this calls groupOf() directly and therefore needs its own test for a loaded
    // file.
    return isLoaded() ? utf8(d->groupOf(key.c_str()).readEntryUntranslated(key.c_str())) : std::string();
}
