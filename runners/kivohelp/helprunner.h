// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KRunner/AbstractRunner>

#include <QThread>

class HelpIndexSearcher;

/**
 * Finds pages of the user manual through the full-text index of the user's
 * copy of the help collection. Matches: category "Help", the page title as
 * text, the start of the page's text as subtext, the page URL as data.
 */
class HelpRunner : public Plasma::AbstractRunner
{
    Q_OBJECT
public:
    HelpRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args);
    ~HelpRunner() override;

    void match(Plasma::RunnerContext &context) override;

private:
    QThread m_thread;
    HelpIndexSearcher *m_searcher;
};
