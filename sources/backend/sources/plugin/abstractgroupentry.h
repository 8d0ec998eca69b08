// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractentry.h"

/** A row that stands for a group of rows. */
class AbstractGroupEntry : public AbstractEntry
{
public:
    using AbstractEntry::AbstractEntry;
    EntryType type() const override { return Group; }
};
