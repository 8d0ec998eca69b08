// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuupdate.h"

#include "kivologging.h"
#include "updatemode.h"

#include <QFile>
#include <QFileInfo>

namespace StartMenuUtils {

// Arms an update by leaving a marker file. Without "available" in the state folder it returns
// false and creates nothing.
bool activateAvailableUpdate()
{
    const QString dir = UpdateMode::stateDir();
    if (!QFileInfo::exists(dir + QStringLiteral("/available"))) {
        qCDebug(LOG_GENERAL) << "No system update available in" << dir;
        return false;
    }
    QFile active(dir + QStringLiteral("/active"));
    // Append creates a missing file and keeps the content of an existing one, so arming twice
    // succeeds as well.
    if (!active.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(LOG_GENERAL) << "Failed to arm the system update: cannot create" << active.fileName() << ":"
                               << active.errorString();
        return false;
    }
    return true;
}

} // namespace StartMenuUtils
