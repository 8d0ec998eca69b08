// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KRunner/AbstractRunner>
#include <KRunner/QueryMatch>

class RunnerResultsModel;

/** The runner that fixture matches name as theirs; it finds nothing itself. */
class FixtureRunner : public Plasma::AbstractRunner
{
    Q_OBJECT
public:
    FixtureRunner();
    void match(Plasma::RunnerContext &context) override;
};

struct FixtureMatch
{
    QString category;
    QString text;
    qreal relevance = 0.5;
    int type = Plasma::QueryMatch::ExactMatch;
    bool enabled = true;
};

Q_DECLARE_METATYPE(FixtureMatch)

Plasma::QueryMatch makeMatch(Plasma::AbstractRunner *runner, const FixtureMatch &fixture);

/** Keeps the model's managers from loading any installed runner. */
void allowNoRunners(RunnerResultsModel *model);

/** Hands @p matches to @p model as a batch of its runner manager. */
void deliverBatch(RunnerResultsModel *model, Plasma::AbstractRunner *runner, const QList<FixtureMatch> &matches);
