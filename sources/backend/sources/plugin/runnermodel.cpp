// SPDX-License-Identifier: GPL-3.0-or-later
#include "runnermodel.h"

#include "runnerresultsmodel.h"

// Sets the menu's search up with a limit of 60 rows and its fixed runners, and turns a plain row
// number into an index to run its match.
RunnerModel::RunnerModel(QObject *parent)
    : ResultsModel(parent)
{
    setLimit(60);
    resultsModel()->setAllowedRunners(runnerIds());
}

QStringList RunnerModel::runnerIds()
{
    return {QStringLiteral("kivobaloosearch"), QStringLiteral("kivohelp"), QStringLiteral("kivoservices"),
        QStringLiteral("kivosettings")};
}

void RunnerModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    const QModelIndex idx = index(row, 0);
    if (idx.isValid()) {
        triggerIndex(idx, actionId, argument);
    }
}
