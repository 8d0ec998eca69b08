// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractitem.h"

namespace MDS {

/** An application in the settings-module tree, named by its desktop file's path. */
class AppItem : public AbstractItem
{
public:
    AppItem(const QString &name, const QString &text, const QString &icon, int weight, AbstractItem *parent);

    QString icon() const override;
    int weight() const override;

private:
    QString m_icon;
    int m_weight;
};

} // namespace MDS
