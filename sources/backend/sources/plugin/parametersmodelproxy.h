// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrymodelproxy.h"

/**
 * The "Parameters" tab's model: a ParametersModel in the order of the view
 * mode. In a tree the first column keeps the order of the settings-module
 * tree (its priorities) unless categories sort alphabetically.
 */
class ParametersModelProxy : public EntryModelProxy
{
    Q_OBJECT
public:
    explicit ParametersModelProxy(QObject *parent = nullptr);
    ~ParametersModelProxy() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
