// SPDX-License-Identifier: GPL-3.0-or-later
#include "actionids.h"

#include <QVariantMap>

// Flattens an action list into one token per item plus a bracketed one for a sub-list, which it
// fills by recursion; an item without an actionId contributes its type instead.
QStringList actionIds(const QVariantList &list)
{
    QStringList ids;
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        ids << map.value(QStringLiteral("actionId"), map.value(QStringLiteral("type"))).toString();
        if (map.contains(QStringLiteral("subActions"))) {
            ids << QStringLiteral("[")
                    + actionIds(map.value(QStringLiteral("subActions")).toList()).join(QLatin1Char(' '))
                    + QStringLiteral("]");
        }
    }
    return ids;
}
