// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodel.h"

/**
 * The application menu, read from the menu directory that Menu keeps: in tree
 * mode one row per category folder that holds applications, with the
 * applications as children; in flat mode the applications alone. While Menu
 * rewrites the directory the model stops watching it, and reloads once the
 * new tree is in place.
 */
class ApplicationsModel : public EntryModel
{
    Q_OBJECT
public:
    explicit ApplicationsModel(QObject *parent = nullptr);
    ~ApplicationsModel() override;

    /**
     * Builds the rows from the menu directory; safe on any thread. Desktop
     * files that cannot be read or are not to be shown are left out; a
     * folder without a usable ".directory" file forms a nameless category.
     * @param arguments "treeMode" (bool, false when missing)
     * @return "entries": the rows
     */
    static QVariantHash collectApplications(const QVariantHash &arguments);

protected:
    CollectorTask collectorTask() const override;
    void applyCollected(const QVariantHash &result) override;

private:
    void onMenuUpdateStarted();
    void onMenuUpdateFinished();
};
