// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * Whether a first instance of the start menu listens on its socket in
 * $XDG_RUNTIME_DIR. Until one does, a start of the executable may become the
 * first instance itself, so tests and benchmarks wait for this.
 */
bool instanceListens();
