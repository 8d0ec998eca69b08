// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/**
 * The pages of the process' read-only file mappings that are mapped into it.
 *
 * Starting the menu touches much that it never reads again: the dynamic
 * linker's symbol and relocation tables of every library, the code that
 * registers types, compiles the QML and builds the menu directory. The
 * kernel keeps those pages mapped, counted in the process' resident memory,
 * as long as the mapping lasts. Unmapping them leaves them in the page cache:
 * a page read again comes back with a minor fault, from the same cache, with
 * no disk access.
 */
class MappedFilePages
{
public:
    /**
     * Unmaps the resident pages of every private, read-only mapping of a
     * file that holds no page of its own (none copied on a write, as the
     * relocated parts of a library are), and answers how many bytes were
     * resident there; -1 where the process' mappings cannot be read. The
     * mappings stay; their content reads as before. Tells both in the debug
     * output.
     */
    static qint64 release();
};
