// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resultsmodel.h"

/** The search model of the menu: 60 rows at most, from the menu's own runners only. */
class RunnerModel : public ResultsModel
{
    Q_OBJECT
public:
    explicit RunnerModel(QObject *parent = nullptr);

    /** The menu's runners, in the order they are allowed. */
    static QStringList runnerIds();

    /** Runs @p actionId ("run" on activation) on the match of top-level @p row. */
    Q_INVOKABLE void trigger(int row, const QString &actionId, const QVariant &argument);
};
