#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a session of its own: a temporary home with its own XDG
# folders, a private session bus and, on request, an X server and the
# activity manager. Nothing of the real home is touched and nothing is left
# running afterwards.
#
#   session-run.sh [--x11] [--activities] [--no-activation] [--keep-home] -- command [arguments]
#
# With --no-activation the bus starts no service on demand, as where the
# desktop's services are not installed; the command may start them itself.
# The command sees KIVO_TEST_HOME (the temporary home) and, with --x11,
# DISPLAY. Its exit status is the script's.
set -u

x11=0
activities=0
activation=1
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --x11) x11=1 ;;
        --activities) activities=1 ;;
        --no-activation) activation=0 ;;
        --keep-home) keep=1 ;;
        --) shift; break ;;
        *) echo "session-run.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "session-run.sh: no command" >&2; exit 2; }

home=$(mktemp -d "${TMPDIR:-/tmp}/kivo-test-home.XXXXXX")
pids=()
# Ends the processes other than this shell whose environment holds $1
# (NAME=value), again until none is left: a crash handler may start one anew
# as it ends. What outlasts a few rounds is killed.
reap() {
    local round pid left
    for round in 1 2 3 4 5 6; do
        left=()
        for pid in $(grep -lzxF "$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
            # The search's own processes have ended by now.
            [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && [ -e "/proc/$pid" ] && left+=("$pid")
        done
        [ ${#left[@]} -eq 0 ] && return 0
        if [ "$round" -le 3 ]; then kill "${left[@]}" 2>/dev/null; else kill -KILL "${left[@]}" 2>/dev/null; fi
        sleep 0.2
    done
}
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    # Whatever the session left behind, also what outlived its bus or started
    # after the bus's clients were ended: it would go on working in a home
    # that is removed.
    reap "KIVO_TEST_HOME=$home"
    [ "$keep" = 1 ] || rm -rf "$home"
}
trap cleanup EXIT

export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache"
export XDG_STATE_HOME="$home/.local/state"
export XDG_RUNTIME_DIR="$home/runtime"
export XDG_CONFIG_DIRS="${XDG_CONFIG_DIRS:-/etc/xdg}"
export XDG_DATA_DIRS="${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export KIVO_TEST_HOME="$home"
# A crashing test reports to its log; no crash dialog is started.
export KDE_DEBUG=1
# The source texts, in English, whatever the caller's language: a test that
# wants another sets it for the programs it starts.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if [ "$x11" = 1 ]; then
    fifo="$home/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$fifo" >"$home/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 20 number <"$fifo" || { echo "session-run.sh: Xvfb did not start" >&2; cat "$home/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
else
    unset DISPLAY WAYLAND_DISPLAY
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

if [ "$activities" = 1 ]; then
    # No global shortcuts: they would start kglobalaccel, which outlives the bus.
    printf '[Plugins]\norg.kde.ActivityManager.GlobalShortcutsEnabled=false\n' >"$XDG_CONFIG_HOME/kactivitymanagerdrc"
fi

inner() {
    local daemon=
    if [ "$activities" = 1 ]; then
        /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$home/kamd.log" 2>&1 </dev/null &
        daemon=$!
        for _ in $(seq 1 100); do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
                string:org.kde.ActivityManager 2>/dev/null | grep -q 'boolean true' && break
            sleep 0.1
        done
    fi
    "$@"
    local status=$?
    [ -n "$daemon" ] && { kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; }
    # Services that the bus started on demand (kactivitymanagerd, kglobalaccel5
    # when a library asks for them) outlive it and would keep the caller's pipe
    # open: end whatever still speaks to this bus.
    reap "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
    return $status
}
export -f inner reap
export activities home

bus=()
if [ "$activation" = 0 ]; then
    # The session bus's policy without its service directories.
    cat >"$home/session-bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    bus=(--config-file="$home/session-bus.conf")
fi

# Daemons started on demand keep the pipe open; do not let them hold ours.
dbus-run-session "${bus[@]}" -- bash -c 'inner "$@"' inner "$@" </dev/null
