// SPDX-License-Identifier: GPL-3.0-or-later
#include "appitem.h"

namespace MDS {

// Stores the icon and weight of a runnable node, so that the tree's sort finds the weight through
// the virtual weight().
AppItem::AppItem(const QString &name, const QString &text, const QString &icon, int weight, AbstractItem *parent)
    : AbstractItem(RunnableType, name, parent)
    , m_icon(icon)
    , m_weight(weight)
{
    setText(text);
}

QString AppItem::icon() const
{
    return m_icon;
}

int AppItem::weight() const
{
    return m_weight;
}

} // namespace MDS
