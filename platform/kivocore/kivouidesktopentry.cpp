// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivouidesktopentry.h"

#include "kivofiles.h"
#include "kivologging.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// Collects keys and values in memory and turns them into a desktop file on save(). The key setters
// go through set(), contents() lets KConfig lay the values out in a scratch file and returns its
// bytes, and save() hands those to the atomic writer. The constructor reads type and URL from the
// file at the path, but these stay apart from the values to be written: getType() and getURL() do
// not reflect a later setType() or setURL().
const char DesktopGroup[] = "Desktop Entry";

// "Name[ru_RU]" -> ("Name", "ru_RU"); a key without a locale gives an empty one.
std::pair<QString, QString> splitLocale(const QString &key)
{
    // The second group admits no brackets, so only the last pair counts as the locale: "A[b][c]"
    // gives ("A[b]", "c"). "Name[]" does not match and stays a plain key.
    static const QRegularExpression localized(QStringLiteral("^(.+)\\[([^\\[\\]]+)\\]$"));
    const QRegularExpressionMatch match = localized.match(key);
    if (!match.hasMatch()) {
        return {key, QString()};
    }
    return {match.captured(1), match.captured(2)};
}

} // namespace

KivoUIDesktopEntry::KivoUIDesktopEntry(const QString &path)
    : m_path(path)
{
    if (path.isEmpty()) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        qCDebug(LOG_GENERAL) << "No desktop file at" << path;
        return;
    }
    const KDesktopFile file(path);
    const KConfigGroup group = file.desktopGroup();
    m_type = group.readEntry("Type", QString());
    m_url = group.readEntry("URL", QString());
}

QString KivoUIDesktopEntry::filePath() const
{
    return m_path;
}

// Changes only where save() writes; type and URL are not read again from the new path.
void KivoUIDesktopEntry::setFilePath(const QString &path)
{
    m_path = path;
}

void KivoUIDesktopEntry::setType(const QString &type)
{
    set(QStringLiteral("Type"), type);
}

void KivoUIDesktopEntry::setName(const QString &name)
{
    set(QStringLiteral("Name"), name);
}

void KivoUIDesktopEntry::setIcon(const QString &icon)
{
    set(QStringLiteral("Icon"), icon);
}

void KivoUIDesktopEntry::setExec(const QString &exec)
{
    set(QStringLiteral("Exec"), exec);
}

void KivoUIDesktopEntry::setURL(const QString &url)
{
    set(QStringLiteral("URL"), url);
}

void KivoUIDesktopEntry::setComment(const QString &comment)
{
    set(QStringLiteral("Comment"), comment);
}

void KivoUIDesktopEntry::setCategories(const QStringList &categories)
{
    set(QStringLiteral("Categories"), categories);
}

void KivoUIDesktopEntry::setHidden(bool hidden)
{
    set(QStringLiteral("Hidden"), hidden);
}

void KivoUIDesktopEntry::setEntry(const QString &key, const QString &value)
{
    set(key, value);
}

void KivoUIDesktopEntry::set(const QString &key, const QVariant &value)
{
    // A key set twice keeps its first position and takes the last value. The locale is part of the
    // compared key, so "Name" and "Name[ru_RU]" are separate values.
    for (Value &existing : m_values) {
        if (existing.key == key) {
            existing.value = value;
            return;
        }
    }
    m_values.append({key, value});
}

QByteArray KivoUIDesktopEntry::contents(bool *ok) const
{
    *ok = false;
    // KConfig writes only to files; it composes the text in a scratch file
    // that the target never sees half done.
    QTemporaryFile scratch;
    if (!scratch.open()) {
        return {};
    }
    // Closing keeps the file on disk, since QTemporaryFile removes it only when destroyed; KConfig
    // then works on it by name.
    scratch.close();

    // KConfig localizes writes in its current locale, one locale at a time.
    QStringList locales{QString()};
    // Gathers each locale once, after the empty one. Name, Name[ru], Name[de] and Comment[ru] give
    // the list "", "ru", "de", and so three passes below.
    for (const Value &value : m_values) {
        const QString locale = splitLocale(value.key).second;
        if (!locales.contains(locale)) {
            locales << locale;
        }
    }
    for (const QString &locale : qAsConst(locales)) {
        // A new KConfig for each pass reads what the earlier passes synced to the scratch file, so
        // their keys are kept and the new ones added.
        KConfig config(scratch.fileName(), KConfig::SimpleConfig);
        if (!locale.isEmpty()) {
            config.setLocale(locale);
        }
        KConfigGroup group = config.group(DesktopGroup);
        const KConfig::WriteConfigFlags flags
            = locale.isEmpty() ? KConfig::Normal : KConfig::Persistent | KConfig::Localized;
        for (const Value &value : m_values) {
            const auto [key, valueLocale] = splitLocale(value.key);
            if (valueLocale != locale) {
                continue;
            }
            if (value.value.type() == QVariant::StringList) {
                // Desktop files separate list items with semicolons, whereas KConfig's ordinary
                // list entries use commas.
                group.writeXdgListEntry(key, value.value.toStringList(), flags);
            } else if (value.value.type() == QVariant::Bool) {
                group.writeEntry(key, value.value.toBool(), flags);
            } else {
                group.writeEntry(key, value.value.toString(), flags);
            }
        }
        if (!config.sync()) {
            // A failed sync would be retried, and block, in the destructor.
            config.markAsClean();
            return {};
        }
    }

    // Opened anew by name, because sync() may have put another file in place of the one that
    // scratch created.
    QFile file(scratch.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    *ok = true;
    return file.readAll();
}

bool KivoUIDesktopEntry::save()
{
    // Cleared first, so that the reason for an earlier failure does not outlast a save that
    // succeeds.
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no file path");
        return false;
    }
    bool ok = false;
    const QByteArray text = contents(&ok);
    if (!ok) {
        m_error = QStringLiteral("cannot compose the desktop entry");
    } else if (kivoWriteFileAtomically(m_path, text, &m_error)) {
        return true;
    }
    qCDebug(LOG_GENERAL) << "Cannot write" << m_path << ":" << m_error;
    return false;
}

QString KivoUIDesktopEntry::errorString() const
{
    return m_error;
}

QString KivoUIDesktopEntry::getType() const
{
    return m_type;
}

QString KivoUIDesktopEntry::getURL() const
{
    return m_url;
}
