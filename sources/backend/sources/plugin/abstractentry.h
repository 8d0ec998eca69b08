// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>
#include <QVariant>

class AbstractModel;

/** One row of an entry-based AbstractModel; the model owns it. */
class AbstractEntry
{
public:
    enum EntryType {
        Runnable = 0,
        Group = 1,
        Separator = 2,
    };

    explicit AbstractEntry(AbstractModel *owner);
    virtual ~AbstractEntry();

    AbstractModel *owner() const;

    virtual EntryType type() const = 0;
    virtual bool isValid() const;
    virtual QIcon icon() const;
    virtual QString name() const;
    virtual QString group() const;
    virtual QString description() const;
    virtual QString id() const;
    virtual QUrl url() const;
    virtual bool hasChildren() const;
    virtual AbstractModel *childModel() const;
    virtual bool hasActions() const;
    /** The row's action list (see actionlist.h). */
    virtual QVariantList actions() const;
    /** Runs the action; false when the entry does not handle it. */
    virtual bool run(const QString &actionId, const QVariant &argument);

private:
    AbstractModel *const m_owner;
};
