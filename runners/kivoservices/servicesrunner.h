// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KRunner/AbstractRunner>

class ApplicationIndex;

/**
 * Finds the applications that the start menu shows, in the category
 * "Applications". A match's text is the application's name, its subtext the
 * path of the installed desktop file, its data that file's URL and its id the
 * command line of the application (the desktop file for one without).
 * KRunner keeps one match per id, so applications with the same command line
 * show once, the best ranked.
 */
class ServicesRunner : public Plasma::AbstractRunner
{
    Q_OBJECT

public:
    ServicesRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args);
    ~ServicesRunner() override;

    void match(Plasma::RunnerContext &context) override;

private:
    ApplicationIndex *m_index;
};
