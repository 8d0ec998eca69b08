// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry.h"

#include "startmenuutils.h"

#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <limits>

namespace {

// Rank of the children that the sort order does not name.
constexpr int Unlisted = std::numeric_limits<int>::max();

// Makes Entry and its list known to Qt's meta-type system when the library is loaded, with
// converters both ways, and implements the ordering and comparison of entries. sortChildren()
// ranks, sorts and then numbers the children, so it has to run again after the children or the
// sort order change.
QVariantList toVariantList(const QList<Entry> &entries)
{
    QVariantList result;
    result.reserve(entries.size());
    for (const Entry &entry : entries) {
        result << QVariant::fromValue(entry);
    }
    return result;
}

// Elements that are no Entry are dropped.
QList<Entry> fromVariantList(const QVariantList &values)
{
    QList<Entry> result;
    result.reserve(values.size());
    for (const QVariant &value : values) {
        if (value.canConvert<Entry>()) {
            result << value.value<Entry>();
        }
    }
    return result;
}

void registerEntryTypes()
{
    qRegisterMetaType<Entry>();
    qRegisterMetaType<QList<Entry>>();
    QMetaType::registerConverter<QList<Entry>, QVariantList>(&toVariantList);
    QMetaType::registerConverter<QVariantList, QList<Entry>>(&fromVariantList);
}

} // namespace

// Every user of the library can rely on the types without registering them.
Q_CONSTRUCTOR_FUNCTION(registerEntryTypes)

void Entry::sortChildren()
{
    QHash<QString, int> rank;
    // Runs backwards because insert() replaces an earlier value: for "a", "b", "a" the rank of "a"
    // is first 2, then 0.
    for (int i = m_sortOrder.size() - 1; i >= 0; --i) {
        rank.insert(m_sortOrder.at(i), i); // the first mention wins
    }
    const auto rankOf = [&rank](const Entry &entry) { return rank.value(entry.id(), Unlisted); };
    std::stable_sort(m_children.begin(), m_children.end(), [&](const Entry &a, const Entry &b) {
        const int rankA = rankOf(a);
        const int rankB = rankOf(b);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        // Listed children with the same id count as equal, and the stable sort keeps their order.
        // With the sort order "b", children c, a, b become b, a, c.
        return rankA == Unlisted && StartMenuUtils::compareNames(a.name(), b.name()) < 0;
    });
    // Numbers the direct children only; deeper levels need their own call.
    for (int i = 0; i < m_children.size(); ++i) {
        m_children[i].setPriority(uint(i));
    }
}

// Descends into the children and includes priorities, so the same items before and after sorting
// can compare unequal.
bool Entry::operator==(const Entry &other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_icon == other.m_icon && m_path == other.m_path
        && m_tooltip == other.m_tooltip && m_categoryId == other.m_categoryId && m_categoryName == other.m_categoryName
        && m_categoryGroupId == other.m_categoryGroupId && m_categoryGroupName == other.m_categoryGroupName
        && m_priority == other.m_priority && m_children == other.m_children && m_sortOrder == other.m_sortOrder;
}
