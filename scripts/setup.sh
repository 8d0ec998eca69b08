#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of run.sh, test.sh and fuzz.sh: installs the Debian packages
# that are missing, then configures and builds into build/, or with
# --sanitize into build-sanitize/ (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzz targets).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
options=()
if [ "${1:-}" = --sanitize ]; then
    build="$top/build-sanitize"
    # -O1 and line tables only: enough for the sanitizers' reports, and a
    # quicker build than the optimised one with full debug information.
    options=(-DCMAKE_CXX_COMPILER=clang++ -DKIVO_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG")
fi

install_missing_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v '^\s*\(#\|$\)' "$top/scripts/packages.txt")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
            -DCMAKE_INSTALL_PREFIX=/usr/local "${options[@]}"
    fi
    cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

install_missing_packages
configure_and_build
