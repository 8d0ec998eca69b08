// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelrows.h"

QStringList displayColumn(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.index(row, 0).data().toString();
    }
    return result;
}

QStringList actionIds(const QVariantList &list)
{
    QStringList ids;
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        // The type stands in when the actionId key is absent; an id that is present but empty
        // stays empty.
        ids << map.value("actionId", map.value("type")).toString();
        if (map.contains("subActions")) {
            // A sub-list becomes one string after its parent's id: addTo holding a and b gives the
            // two elements addTo and [a b].
            ids << "[" + actionIds(map.value("subActions").toList()).join(' ') + "]";
        }
    }
    return ids;
}
