// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

/**
 * One item of a menu: an application, a settings module, a place, or a
 * category whose children are such items.
 *
 * A plain value. Entry and QList<Entry> are registered meta-types, and the list
 * converts to and from QVariantList, so QML reads a list of entries as an array
 * and can hand it back to a property of the list type.
 */
class Entry
{
public:
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString &tooltip) { m_tooltip = tooltip; }

    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &categoryId) { m_categoryId = categoryId; }

    QString categoryName() const { return m_categoryName; }
    void setCategoryName(const QString &categoryName) { m_categoryName = categoryName; }

    QString categoryGroupId() const { return m_categoryGroupId; }
    void setCategoryGroupId(const QString &categoryGroupId) { m_categoryGroupId = categoryGroupId; }

    QString categoryGroupName() const { return m_categoryGroupName; }
    void setCategoryGroupName(const QString &categoryGroupName) { m_categoryGroupName = categoryGroupName; }

    /** Position among its siblings, lowest first; set by sortChildren(). */
    uint priority() const { return m_priority; }
    void setPriority(uint priority) { m_priority = priority; }

    QList<Entry> children() const { return m_children; }
    void setChildren(const QList<Entry> &children) { m_children = children; }

    /** Ids of the children in the order the menu's folder file wants them. */
    QStringList sortOrder() const { return m_sortOrder; }
    void setSortOrder(const QStringList &sortOrder) { m_sortOrder = sortOrder; }

    bool hasChildren() const { return !m_children.isEmpty(); }

    /** A folder of the menu: it holds children or says how to order them. */
    bool isCategory() const { return hasChildren() || !m_sortOrder.isEmpty(); }

    /**
     * Orders the children: first those whose id the sort order lists, in its
     * order, then the others by name (case-insensitively, in the user's
     * language). Each child's priority becomes its position.
     */
    void sortChildren();

    bool operator==(const Entry &other) const;
    bool operator!=(const Entry &other) const { return !(*this == other); }

private:
    QString m_id;
    QString m_name;
    QString m_icon;
    QString m_path;
    QString m_tooltip;
    QString m_categoryId;
    QString m_categoryName;
    QString m_categoryGroupId;
    QString m_categoryGroupName;
    uint m_priority = 0;
    QList<Entry> m_children;
    QStringList m_sortOrder;
};

Q_DECLARE_METATYPE(Entry)
