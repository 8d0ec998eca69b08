// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivoautostart.h"

#include "kivodirs.h"
#include "kivofiles.h"
#include "kivologging.h"

#include <KConfig>
#include <KConfigGroup>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Turns autostart on or off through an entry in the autostart folder that bears the given desktop
// file's name. Enabling copies the file over the entry, which also replaces a Hidden mark from an
// earlier disabling. Failures go through fail(), which logs the reason, hands it to a caller that
// asked for it and returns false.
bool fail(QString *error, const QString &reason)
{
    qCDebug(LOG_GENERAL) << "Autostart:" << reason;
    if (error) {
        *error = reason;
    }
    return false;
}

} // namespace

bool kivoEnableAutostart(
    const char *desktopFilePath, bool enable, QString *error, KivoDeleteIfDisabled deleteIfDisabled)
{
    const QString source = QString::fromUtf8(desktopFilePath);
    const QString dir = QString::fromStdString(GetKivoDir(KivoDirAutostart));
    const QString fileName = QFileInfo(source).fileName();
    if (fileName.isEmpty()) {
        return fail(error, QStringLiteral("no desktop file given"));
    }
    const QString entry = dir + QLatin1Char('/') + fileName;

    if (enable) {
        if (!QDir().mkpath(dir)) {
            return fail(error, QStringLiteral("cannot create ") + dir);
        }
        QString reason;
        if (!kivoCopyFileAtomically(source, entry, &reason)) {
            return fail(error, QStringLiteral("cannot copy %1 to %2: %3").arg(source, entry, reason));
        }
        return true;
    }

    if (deleteIfDisabled.value) {
        // An entry that does not exist is already disabled, so that counts as success.
        if (QFileInfo::exists(entry) && !QFile::remove(entry)) {
            return fail(error, QStringLiteral("cannot remove ") + entry);
        }
        return true;
    }
    KConfig config(entry, KConfig::SimpleConfig);
    // Creates the entry if there is none. By the autostart standard, a hidden entry in the user's
    // folder also switches off a system-wide one of the same name.
    config.group("Desktop Entry").writeEntry("Hidden", true);
    if (!config.sync()) {
        // Otherwise the destructor would try to write the unsaved change once more.
        config.markAsClean();
        return fail(error, QStringLiteral("cannot write ") + entry);
    }
    return true;
}
