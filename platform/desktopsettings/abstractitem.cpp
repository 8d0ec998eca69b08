// SPDX-License-Identifier: GPL-3.0-or-later
#include "abstractitem.h"

#include <algorithm>

namespace MDS {

// Keeps the nodes of a tree that enter their parent's list on construction and are deleted through
// it. Text is set after that, so childsSortByWeight() belongs after the tree is filled.
AbstractItem::AbstractItem(int type, const QString &name, AbstractItem *parent)
    : m_type(type)
    , m_name(name)
    , m_parent(parent)
{
    if (m_parent) {
        m_parent->m_childs << this;
    }
}

AbstractItem::~AbstractItem()
{
    // A node does not leave its parent's list here, so only a node without a parent may be deleted
    // directly.
    qDeleteAll(m_childs);
}

QString AbstractItem::name() const
{
    return m_name;
}

QString AbstractItem::text() const
{
    return m_text;
}

void AbstractItem::setText(const QString &text)
{
    m_text = text;
}

int AbstractItem::type() const
{
    return m_type;
}

AbstractItem *AbstractItem::parent() const
{
    return m_parent;
}

QList<AbstractItem *> AbstractItem::childs() const
{
    return m_childs;
}

QString AbstractItem::icon() const
{
    return QString();
}

int AbstractItem::weight() const
{
    return 0;
}

void AbstractItem::childsSortByWeight()
{
    // Weight 10 comes before 20 whatever the texts; siblings equal in both keep their order of
    // creation.
    std::stable_sort(m_childs.begin(), m_childs.end(), [](const AbstractItem *left, const AbstractItem *right) {
        const int leftWeight = left->weight();
        const int rightWeight = right->weight();
        return leftWeight != rightWeight ? leftWeight < rightWeight
                                         : QString::localeAwareCompare(left->text(), right->text()) < 0;
    });
    for (AbstractItem *child : qAsConst(m_childs)) {
        child->childsSortByWeight();
    }
}

} // namespace MDS
