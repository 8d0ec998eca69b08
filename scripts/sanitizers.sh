# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by test.sh --sanitize and fuzz.sh: how the sanitizers report.
# Findings in the system's Qt and KDE libraries are suppressed one by one in
# scripts/sanitizer-suppressions/, with the reason.
suppressions="$top/scripts/sanitizer-suppressions"
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=0:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="suppressions=$suppressions/ubsan.supp:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Qt's GLX integration makes Mesa load its DRI driver for every window, even
# for the software renderer, and unload it again: LeakSanitizer then reports a
# driver allocation from a module it can no longer name or suppress. Without
# it Qt Quick draws with its software renderer, the menu's own default.
export QT_XCB_GL_INTEGRATION="${QT_XCB_GL_INTEGRATION:-none}"
