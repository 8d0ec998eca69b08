// SPDX-License-Identifier: GPL-3.0-or-later
#include "forwardingmodel.h"

// Presents another item model as its own flat list and can change that source at run time. Row
// counts, data and fetching go to the source with indexes translated by toSourceIndex(), while the
// AbstractModel calls go through abstractSource(), which is null for a source of another type. The
// source's change signals are repeated as this model's own, so views attached here stay attached
// when setSourceModel() brings in a new source. Without a source the model is empty.
ForwardingModel::ForwardingModel(QObject *parent)
    : AbstractModel(parent)
{ }

ForwardingModel::~ForwardingModel() = default;

QString ForwardingModel::description() const
{
    AbstractModel *source = abstractSource();
    return source ? source->description() : QString();
}

int ForwardingModel::separatorCount() const
{
    AbstractModel *source = abstractSource();
    return source ? source->separatorCount() : 0;
}

bool ForwardingModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    // False can mean that the source declined the action, or that there is no AbstractModel to
    // ask.
    AbstractModel *source = abstractSource();
    return source && source->trigger(row, actionId, argument);
}

QString ForwardingModel::labelForRow(int row)
{
    AbstractModel *source = abstractSource();
    return source ? source->labelForRow(row) : QString();
}

AbstractModel *ForwardingModel::modelForRow(int row)
{
    AbstractModel *source = abstractSource();
    return source ? source->modelForRow(row) : nullptr;
}

AbstractModel *ForwardingModel::favoritesModel()
{
    // Without a source of the right type the base class answers, and not a plain null as in
    // modelForRow().
    AbstractModel *source = abstractSource();
    return source ? source->favoritesModel() : AbstractModel::favoritesModel();
}

QModelIndex ForwardingModel::index(int row, int column, const QModelIndex &parent) const
{
    // Rows outside the source get no index, or views would read rows that do not exist.
    return m_sourceModel && hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ForwardingModel::parent(const QModelIndex &index) const
{
    // No row has a parent here, which makes the list flat whatever shape the source has.
    Q_UNUSED(index)
    return QModelIndex();
}

int ForwardingModel::rowCount(const QModelIndex &parent) const
{
    // The invalid root index stays invalid in translation and so asks for the source's top-level
    // rows.
    return m_sourceModel ? m_sourceModel->rowCount(toSourceIndex(parent)) : 0;
}

QVariant ForwardingModel::data(const QModelIndex &index, int role) const
{
    return m_sourceModel ? m_sourceModel->data(toSourceIndex(index), role) : QVariant();
}

void ForwardingModel::fetchMore(const QModelIndex &parent)
{
    if (m_sourceModel) {
        m_sourceModel->fetchMore(toSourceIndex(parent));
    }
}

bool ForwardingModel::canFetchMore(const QModelIndex &parent) const
{
    return m_sourceModel && m_sourceModel->canFetchMore(toSourceIndex(parent));
}

QAbstractItemModel *ForwardingModel::sourceModel() const
{
    return m_sourceModel;
}

void ForwardingModel::setSourceModel(QAbstractItemModel *model)
{
    // The old source must be cut off before the pointer changes, or its signals would still come
    // through; this also keeps connections from doubling when the same model is set again.
    disconnectSignals();
    // The pointer changes inside the reset, so views give up their old indexes before rows of the
    // new source appear. A null model is allowed and leaves an empty list.
    beginResetModel();
    m_sourceModel = model;
    connectSignals();
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT sourceModelChanged();
    Q_EMIT descriptionChanged();
}

// Runs when the source is destroyed, to make views drop the rows they took from it.
void ForwardingModel::reset()
{
    beginResetModel();
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT separatorCountChanged();
}

QModelIndex ForwardingModel::toSourceIndex(const QModelIndex &index) const
{
    // An invalid index stands for the root and must remain so; without a source there is nothing
    // to point into.
    if (!m_sourceModel || !index.isValid()) {
        return QModelIndex();
    }
    // An index carries the model that made it, so the source needs one of its own: row 3, column 0
    // here becomes source->index(3, 0). The indexes made by this model have no parent, so for them
    // the recursion is not entered.
    const QModelIndex parent = index.parent();
    return m_sourceModel->index(index.row(), index.column(), parent.isValid() ? toSourceIndex(parent) : QModelIndex());
}

AbstractModel *ForwardingModel::abstractSource() const
{
    // The cast gives null for a null source and for one that is a plain item model. Such a model
    // still delivers rows and data, but has no description, labels or actions.
    return qobject_cast<AbstractModel *>(m_sourceModel.data());
}

void ForwardingModel::connectSignals()
{
    if (!m_sourceModel) {
        return;
    }
    QAbstractItemModel *source = m_sourceModel;
    connect(source, &QObject::destroyed, this, &ForwardingModel::reset);
    // Views look the changed rows up by index: ours, not the source's.
    connect(source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
            Q_EMIT dataChanged(
                index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        });
    // The other signals of QAbstractItemModel are private: forward them by signature.
    static const char *const forwarded[] = {
        SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)),
        SIGNAL(rowsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)),
        SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)),
        SIGNAL(layoutAboutToBeChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)),
        SIGNAL(rowsInserted(QModelIndex, int, int)),
        SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
        SIGNAL(rowsRemoved(QModelIndex, int, int)),
        SIGNAL(modelAboutToBeReset()),
        SIGNAL(modelReset()),
        SIGNAL(layoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)),
    };
    for (const char *signal : forwarded) {
        // Each signal is tied to the signal of the same signature on this model, so the views hear
        // it as coming from here. The "about to be" signals are in the list too, since views need
        // both halves of a change.
        connect(source, signal, this, signal, Qt::UniqueConnection);
    }
    // After the structural signals, which were connected first.
    connect(source, &QAbstractItemModel::rowsInserted, this, &AbstractModel::countChanged, Qt::UniqueConnection);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &AbstractModel::countChanged, Qt::UniqueConnection);
    connect(source, &QAbstractItemModel::modelReset, this, &AbstractModel::countChanged, Qt::UniqueConnection);
}

void ForwardingModel::disconnectSignals()
{
    if (m_sourceModel) {
        // The null signal and slot are wildcards: this cuts every connection from the source to
        // this object, including the lambda and the one for destroyed.
        disconnect(m_sourceModel, nullptr, this, nullptr);
    }
}
