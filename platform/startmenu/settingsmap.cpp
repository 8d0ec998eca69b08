// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsmap.h"

#include "kivodirs.h"
#include "kivologging.h"

#include <KConfig>
#include <KConfigGroup>

// Turns each group of the settings map file into a record under the group's name, with defaults
// for missing keys. Show defaults to false, so a group without it hides its application, which is
// not the same as having no group: SettingsApplication::load() may still list an application
// without a record.
QHash<QString, SettingsMapRecord> SettingsMap::loadSettingsMap()
{
    QHash<QString, SettingsMapRecord> records;
    const QString path = QString::fromStdString(GetKivoDataFile("kivo-start-menu/settingsmaprc"));
    if (path.isEmpty()) {
        qCDebug(LOG_GENERAL) << "No settings map found";
        return records;
    }
    const KConfig config(path, KConfig::SimpleConfig);
    const QStringList names = config.groupList();
    for (const QString &name : names) {
        const KConfigGroup group = config.group(name);
        SettingsMapRecord record;
        record.show = group.readEntry("Show", false);
        record.category = group.readEntry("Category");
        record.fallbackCategory = group.readEntry("FallbackCategory");
        record.weight = group.readEntry("Weight", 0);
        records.insert(name, record);
    }
    return records;
}
