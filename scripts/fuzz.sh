#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for SECONDS (default 60) each, on its seeds in
# autotests/fuzz/corpus/<target> and what earlier runs found. Fails on a crash,
# a hang (10 s for one input), a leak or an out-of-memory; the input that did
# it is kept in build-sanitize/fuzz/ and named in the output.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build="$top/build-sanitize"
# shellcheck source=sanitizers.sh
. "$top/scripts/sanitizers.sh"
"$top/scripts/setup.sh" --sanitize

targets=(instancemessagefuzzer desktopentryfuzzer themefontfuzzer themereaderfuzzer menubuilderfuzzer)
failed=()
for target in "${targets[@]}"; do
    work="$build/fuzz/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    echo "== $target: ${seconds} s"
    # A private home and no session bus: nothing of the user's is read or written.
    if ! env HOME="$work/home" XDG_RUNTIME_DIR= DBUS_SESSION_BUS_ADDRESS=disabled: \
        "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "$top/autotests/fuzz/corpus/$target" \
        >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        failed+=("$target")
    fi
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
