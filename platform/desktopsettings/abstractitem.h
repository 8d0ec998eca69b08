// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace MDS {

/**
 * A node of the settings-module tree: a category (type 1) whose children are
 * categories and runnable items, or a runnable item (type 2), such as a
 * settings module or an application.
 *
 * A node belongs to its parent, which lists it among its children from its
 * construction on and deletes it with itself; the root deletes the whole tree.
 */
class AbstractItem
{
public:
    enum Type {
        CategoryType = 1,
        RunnableType = 2,
    };

    /** Appends the new item to the children of @p parent, when given. */
    AbstractItem(int type, const QString &name, AbstractItem *parent);
    virtual ~AbstractItem();
    AbstractItem(const AbstractItem &) = delete;
    AbstractItem &operator=(const AbstractItem &) = delete;

    /** The identifier: a category or module id, or an application's desktop file path. */
    QString name() const;
    /** The text shown to the user. */
    QString text() const;
    void setText(const QString &text);
    int type() const;
    AbstractItem *parent() const;
    QList<AbstractItem *> childs() const;

    virtual QString icon() const;
    /** Position among the siblings: lower weights come first. */
    virtual int weight() const;

    /** Orders the children of every level by weight, equal weights by text. */
    void childsSortByWeight();

private:
    int m_type;
    QString m_name;
    QString m_text;
    AbstractItem *m_parent;
    QList<AbstractItem *> m_childs;
};

} // namespace MDS
