#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the start menu shown.
# Without a display it runs on a virtual X server with a private session bus,
# saves a screenshot of the menu to build/screenshot.png and prints its path.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
menu="$top/build/bin/kivo-start-menu"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$menu" "$@"
fi

shot="$top/build/screenshot.png"
"$top/tests/session-run.sh" --x11 -- bash -c '
    menu=$1; shot=$2; shift 2
    "$menu" "$@" &
    pid=$!
    if timeout 30 xdotool search --sync --onlyvisible --class kivo-start-menu >/dev/null 2>&1; then
        sleep 1 # let the first frames be drawn
        import -window root "$shot"
        echo "$shot"
    else
        echo "run.sh: the menu window did not appear" >&2
    fi
    "$menu" --quit
    wait $pid
' run "$menu" "$shot" "$@"
