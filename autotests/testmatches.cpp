// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmatches.h"

#include "runnerresultsmodel.h"

#include <KRunner/RunnerManager>

// Builds KRunner matches from plain fixtures and feeds them to a results model as if a runner had
// found them, so tests control the exact batch.
FixtureRunner::FixtureRunner()
    : Plasma::AbstractRunner(nullptr, KPluginMetaData(), {})
{ }

void FixtureRunner::match(Plasma::RunnerContext &context)
{
    Q_UNUSED(context)
}

Plasma::QueryMatch makeMatch(Plasma::AbstractRunner *runner, const FixtureMatch &fixture)
{
    Plasma::QueryMatch match(runner);
    match.setMatchCategory(fixture.category);
    match.setText(fixture.text);
    // Joins category and text, so fixtures that agree in both get equal ids even if their
    // relevance or type differs: "Apps" and "Kate" give "Apps/Kate".
    match.setId(fixture.category + QLatin1Char('/') + fixture.text);
    match.setSubtext(QStringLiteral("/fixture/") + fixture.text);
    match.setData(QUrl::fromLocalFile(QStringLiteral("/fixture/") + fixture.text));
    match.setRelevance(fixture.relevance);
    match.setType(Plasma::QueryMatch::Type(fixture.type));
    match.setEnabled(fixture.enabled);
    return match;
}

void allowNoRunners(RunnerResultsModel *model)
{
    model->setAllowedRunners({QStringLiteral("kivonosuchrunner")});
}

void deliverBatch(RunnerResultsModel *model, Plasma::AbstractRunner *runner, const QList<FixtureMatch> &matches)
{
    QList<Plasma::QueryMatch> batch;
    for (const FixtureMatch &fixture : matches) {
        batch << makeMatch(runner, fixture);
    }
    // A Qt signal is a public method, so it can be emitted from here; the slots connected to the
    // manager then receive the batch.
    Q_EMIT model->runnerManager()->matchesChanged(batch);
}
