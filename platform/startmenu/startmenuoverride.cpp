// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuoverride.h"

#include "kivodesktopentry.h"
#include "kivologging.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Lays a second desktop file of the same name over an entry that is already loaded.
// overrideDesktopEntry() checks the name, overrideFile() looks for the file, and without one the
// entry stays as it was.
QString overrideFile(const QString &fileName, const QString &overrideDir)
{
    static const QString systemData = QStringLiteral("/usr/share/");
    if (overrideDir.startsWith(systemData)) {
        // A folder below "/usr/share/" stands for that folder in any data directory, the user's
        // first: "/usr/share/foo" is searched as "foo/" plus the file name. Other folders are
        // taken literally.
        return QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, overrideDir.mid(systemData.size()) + QLatin1Char('/') + fileName);
    }
    const QString path = overrideDir + QLatin1Char('/') + fileName;
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace

namespace StartMenuUtils {

void overrideDesktopEntry(KivoDesktopEntry &entry, const QString &fileName, const QString &overrideDir)
{
    // A name with a "/" would reach outside the override directory.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/'))) {
        return;
    }
    const QString path = overrideFile(fileName, overrideDir);
    if (!path.isEmpty()) {
        qCDebug(LOG_GENERAL) << "Overriding" << fileName << "with" << path;
        entry.overrideWith(path.toStdString());
    }
}

} // namespace StartMenuUtils
