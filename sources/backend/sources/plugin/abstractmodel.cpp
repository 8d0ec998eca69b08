// SPDX-License-Identifier: GPL-3.0-or-later
#include "abstractmodel.h"

// Gives list models their shared defaults, so that a subclass supplies little beyond its rows,
// description() and trigger(). The role table serves both the views and get(), which reads a row
// through the subclass's data(). A change of icon size is announced first and then ends in the
// virtual refresh(), which does nothing here. Models can be nested as QObject children, and one
// without a favorites model of its own asks the outermost of them.
AbstractModel::AbstractModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

AbstractModel::~AbstractModel() = default;

int AbstractModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QHash<int, QByteArray> AbstractModel::roleNames() const
{
    // This table replaces Qt's default one instead of adding to it, so a role that is missing here
    // has no name in QML and is left out of get() as well.
    return {
        {Qt::DisplayRole, QByteArrayLiteral("display")},
        {Qt::DecorationRole, QByteArrayLiteral("decoration")},
        {Qt::ToolTipRole, QByteArrayLiteral("tooltip")},
        {DescriptionRole, QByteArrayLiteral("description")},
        {GroupRole, QByteArrayLiteral("group")},
        {FavoriteIdRole, QByteArrayLiteral("favoriteId")},
        {IsSeparatorRole, QByteArrayLiteral("isSeparator")},
        {IsParentRole, QByteArrayLiteral("isParent")},
        {HasChildrenRole, QByteArrayLiteral("hasChildren")},
        {HasActionListRole, QByteArrayLiteral("hasActionList")},
        {ActionListRole, QByteArrayLiteral("actionList")},
        {UrlRole, QByteArrayLiteral("url")},
        {DisabledRole, QByteArrayLiteral("disabled")},
        {MenuRole, QByteArrayLiteral("menu")},
    };
}

int AbstractModel::count() const
{
    return rowCount();
}

int AbstractModel::iconSize() const
{
    return m_iconSize;
}

void AbstractModel::setIconSize(int size)
{
    if (m_iconSize == size) {
        return;
    }
    m_iconSize = size;
    Q_EMIT iconSizeChanged();
    refresh();
}

QVariantMap AbstractModel::get(int row) const
{
    QVariantMap result;
    const QModelIndex modelIndex = index(row, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        result.insert(QString::fromUtf8(it.value()), data(modelIndex, it.key()));
    }
    return result;
}

int AbstractModel::separatorCount() const
{
    return 0;
}

void AbstractModel::refresh() { }

QString AbstractModel::labelForRow(int row)
{
    return data(index(row, 0), Qt::DisplayRole).toString();
}

AbstractModel *AbstractModel::modelForRow(int row)
{
    Q_UNUSED(row)
    return nullptr;
}

int AbstractModel::rowForModel(AbstractModel *model)
{
    Q_UNUSED(model)
    return -1;
}

bool AbstractModel::hasActions() const
{
    return false;
}

QVariantList AbstractModel::actions() const
{
    return QVariantList();
}

AbstractModel *AbstractModel::favoritesModel()
{
    if (m_favoritesModel) {
        return m_favoritesModel;
    }
    // The outermost model gets itself back from rootModel(); the test against this keeps it from
    // calling itself without end.
    AbstractModel *root = rootModel();
    return root && root != this ? root->favoritesModel() : nullptr;
}

void AbstractModel::setFavoritesModel(AbstractModel *model)
{
    if (m_favoritesModel == model) {
        return;
    }
    // Held without taking ownership. Null brings back the lookup through the root.
    m_favoritesModel = model;
    Q_EMIT favoritesModelChanged();
}

void AbstractModel::entryChanged() { }

AbstractModel *AbstractModel::rootModel()
{
    if (!parent()) {
        return nullptr;
    }
    AbstractModel *root = this;
    // The walk ends at the first ancestor that is not an AbstractModel: with model B as parent,
    // then a plain QObject, then model C, the result is B. If the direct parent is no model, the
    // result is this model.
    for (QObject *object = parent(); auto *model = qobject_cast<AbstractModel *>(object); object = object->parent()) {
        root = model;
    }
    return root;
}
