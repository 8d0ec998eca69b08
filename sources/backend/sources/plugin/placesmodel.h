// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodel.h"

/**
 * The places of the "Computer" tab: the desktop files of the places folder,
 * with its subfolders. The first reload writes the default places when the
 * folder does not exist yet; the folder is watched.
 */
class PlacesModel : public EntryModel
{
    Q_OBJECT
public:
    explicit PlacesModel(QObject *parent = nullptr);
    ~PlacesModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /** Builds the rows; safe on any thread (see Utils::collectDesktopEntries). */
    static QVariantHash collectPlaces(const QVariantHash &arguments);

protected:
    CollectorTask collectorTask() const override;
    void applyCollected(const QVariantHash &result) override;
};
