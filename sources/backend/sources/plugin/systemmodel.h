// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractmodel.h"

class SystemEntry;

/**
 * The session actions (sessionMode true: the "Sessions" tab) or the power
 * actions (the "Shutdown" tab). The power rows follow the system update's
 * state and offer Sleep only while the login manager allows suspending; the
 * tabs place their separators by row number, so the orders are fixed.
 */
class SystemModel : public AbstractModel
{
    Q_OBJECT
    Q_PROPERTY(bool sessionMode READ sessionMode WRITE setSessionMode NOTIFY sessionModeChanged)

public:
    explicit SystemModel(QObject *parent = nullptr);
    ~SystemModel() override;

    bool sessionMode() const;
    void setSessionMode(bool sessionMode);

    QString description() const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /** Runs the row's action, whatever @p actionId; false for a row outside the list. */
    Q_INVOKABLE bool trigger(int row, const QString &actionId, const QVariant &argument) override;

public Q_SLOTS:
    /** Rebuilds the rows in a model reset. */
    void refresh() override;

Q_SIGNALS:
    void sessionModeChanged();

private:
    void populate();

    bool m_sessionMode = false;
    QList<SystemEntry *> m_entries;
};
