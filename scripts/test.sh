#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through ctest: unit
# tests, and end-to-end tests on virtual X servers with private session buses.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/build"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
