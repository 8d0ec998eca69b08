// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preparedindex.h"
#include "textmatcher.h"

#include <KRunner/AbstractRunner>

#include <QUrl>

#include <memory>

/**
 * Finds the settings modules and the settings applications that the
 * Parameters tab lists, by their names, keywords and comments, ranked as the
 * applications are.
 *
 * A match's text is the name, its subtext the module's metadata file or the
 * application's desktop file, its data "kcm://" followed by the module id or
 * the desktop file's URL; its category is "Settings". The modules are read
 * ahead when the runner loads, and again when a module or application folder
 * changes, so that a query never waits for them; a machine without any gives
 * no matches.
 */
class KivoSettingsRunner : public Plasma::AbstractRunner
{
    Q_OBJECT
public:
    KivoSettingsRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args);
    ~KivoSettingsRunner() override;

    void match(Plasma::RunnerContext &context) override;

private:
    struct Record
    {
        QString id;
        QString name;
        QString subtext;
        QUrl data;
        QString icon;
        TextMatcher::Fields fields;
    };
    using Records = QVector<Record>;

    static Records load();

    PreparedIndex<Records> m_records;
};
