// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>

/**
 * Base of the list models that the views show, with the common role table
 * and the trigger protocol: views call trigger(row, "run", null) when a row is
 * activated and trigger(row, actionId, actionArgument) for a picked item of
 * the row's action list.
 */
class AbstractModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int separatorCount READ separatorCount NOTIFY separatorCountChanged)
    Q_PROPERTY(int iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(AbstractModel *favoritesModel READ favoritesModel WRITE setFavoritesModel NOTIFY favoritesModelChanged)

public:
    /**
     * Roles beyond Qt's display (0), decoration (1) and tool tip (3). 261 and
     * 268 are left out: nothing is shown to QML under them.
     */
    enum Roles {
        DescriptionRole = Qt::UserRole + 1,
        GroupRole,
        FavoriteIdRole,
        IsSeparatorRole,
        IsParentRole = Qt::UserRole + 6,
        HasChildrenRole,
        HasActionListRole,
        ActionListRole,
        UrlRole,
        DisabledRole,
        MenuRole = Qt::UserRole + 13,
    };
    Q_ENUM(Roles)

    explicit AbstractModel(QObject *parent = nullptr);
    ~AbstractModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const;
    int iconSize() const;
    void setIconSize(int size);

    /** All roles of @p index's row by role name; invalid values for a row that does not exist. */
    Q_INVOKABLE QVariantMap get(int index) const;

    virtual QString description() const = 0;
    virtual int separatorCount() const;
    /** @return true when the model handled the call */
    Q_INVOKABLE virtual bool trigger(int row, const QString &actionId, const QVariant &argument) = 0;
    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE virtual QString labelForRow(int row);
    Q_INVOKABLE virtual AbstractModel *modelForRow(int row);
    Q_INVOKABLE virtual int rowForModel(AbstractModel *model);
    virtual bool hasActions() const;
    virtual QVariantList actions() const;
    /** Our own favorites model, else the root model's. */
    virtual AbstractModel *favoritesModel();
    virtual void setFavoritesModel(AbstractModel *model);
    /** Called when an entry of this model changed. */
    virtual void entryChanged();

Q_SIGNALS:
    void descriptionChanged();
    void countChanged();
    void separatorCountChanged();
    void iconSizeChanged();
    void favoritesModelChanged();

protected:
    /** The outermost AbstractModel of the chain of parents, or null without a parent. */
    AbstractModel *rootModel();

private:
    AbstractModel *m_favoritesModel = nullptr;
    int m_iconSize = 32;
};
