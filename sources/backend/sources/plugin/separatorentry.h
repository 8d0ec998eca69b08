// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractentry.h"

/** A separator row. */
class SeparatorEntry : public AbstractEntry
{
public:
    using AbstractEntry::AbstractEntry;
    EntryType type() const override { return Separator; }
};
