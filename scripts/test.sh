#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through ctest: unit
# tests, and end-to-end tests on virtual X servers with private session buses.
# With --sanitize first, all of it is built and run with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
setup=()
if [ "${1:-}" = --sanitize ]; then
    shift
    build="$top/build-sanitize"
    setup=(--sanitize)
    # shellcheck source=sanitizers.sh
    . "$top/scripts/sanitizers.sh"
fi
"$top/scripts/setup.sh" "${setup[@]}"
cd "$build"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
