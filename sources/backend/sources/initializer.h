// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * The menu's first-run set-up, done at construction: defaults for the
 * activity manager and the file indexer where the user has none, the help
 * search's index, the indexer started when it does not run, and the
 * controller that keeps the indexer within the user's limits.
 */
class Initializer : public QObject
{
    Q_OBJECT
public:
    explicit Initializer(QObject *parent = nullptr);
};
