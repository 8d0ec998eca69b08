// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractmodel.h"

#include <QPointer>

/**
 * Shows the rows of another model (not owned) unchanged, and passes the
 * AbstractModel operations on to it when it is an AbstractModel. Without a
 * source, or when the source is destroyed, it has no rows.
 */
class ForwardingModel : public AbstractModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)

public:
    explicit ForwardingModel(QObject *parent = nullptr);
    ~ForwardingModel() override;

    QString description() const override;
    int separatorCount() const override;
    Q_INVOKABLE bool trigger(int row, const QString &actionId, const QVariant &argument) override;
    Q_INVOKABLE QString labelForRow(int row) override;
    Q_INVOKABLE AbstractModel *modelForRow(int row) override;
    AbstractModel *favoritesModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMore(const QModelIndex &parent) const override;

    QAbstractItemModel *sourceModel() const;
    /** Resets this model onto @p model, also when it is the current source. */
    virtual void setSourceModel(QAbstractItemModel *model);

public Q_SLOTS:
    void reset();

Q_SIGNALS:
    void sourceModelChanged();

protected:
    QModelIndex toSourceIndex(const QModelIndex &index) const;
    AbstractModel *abstractSource() const;

private:
    void connectSignals();
    void disconnectSignals();

    QPointer<QAbstractItemModel> m_sourceModel;
};
