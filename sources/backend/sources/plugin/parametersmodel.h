// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodel.h"

/**
 * The settings modules of the desktop in their categories, together with the
 * settings applications (see SettingsApplication), for the "Parameters" tab.
 *
 * Module rows have the path "kcm://" followed by the module id, application
 * rows their desktop file's path. Out of tree mode the list starts with the
 * "System settings" application and holds no categories. In tree mode a
 * category that belongs to a group is a row with its members as children,
 * while the members of a first-level category are rows of their own, in the
 * section of their category; with sortCatsAlphabetically every category with
 * members is a row, none in a group, and "System settings" is left out.
 *
 * The model reloads when the applications folders, the settings-module
 * folders of the XDG data directories or the Qt plug-in folders change.
 */
class ParametersModel : public EntryModel
{
    Q_OBJECT
public:
    explicit ParametersModel(QObject *parent = nullptr);
    ~ParametersModel() override;

    /** EnabledRole ("enabled"): whether a module or application can be opened here at all. */
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    /**
     * Runs "run", "addToFavorites", "addToDesktop", "addToTaskbar",
     * "addToAutostart" or "properties" on a module or an application row;
     * categories have no actions, other ids are reported on standard error.
     */
    void trigger(int row, const QString &actionId, const QVariant &argument) override;

    /**
     * Builds the rows; safe on any thread.
     * @param arguments "treeMode" and "sortCatsAlphabetically" (bool, false when missing)
     * @return "entries": the rows
     */
    static QVariantHash collectParameters(const QVariantHash &arguments);

protected:
    CollectorTask collectorTask() const override;
    void applyCollected(const QVariantHash &result) override;
};
