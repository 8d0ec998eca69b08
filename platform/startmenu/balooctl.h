// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * Tells the file indexer ("org.kde.baloo" on the session bus) to suspend or
 * resume indexing, or to read its configuration again. The calls do not wait for the indexer: a missing indexer
 * or bus costs one debug line, not a stalled caller.
 */
class BalooCtl
{
public:
    static void suspend();
    static void resume();
    static void updateConfig();
};
