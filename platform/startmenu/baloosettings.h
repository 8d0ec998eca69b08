// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The indexer's own settings ("baloofilerc"), as the indexer reads them:
// BalooSettings of Baloo's core library, with the members indexingEnabled and
// onlyBasicIndexing, load(), save(), isImmutable(name) and a change signal
// for every member.
#include <baloo/baloosettings.h>
