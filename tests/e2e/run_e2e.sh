#!/bin/bash
# Runs the end-to-end check of PROGRAM on a private Xvfb screen of 1024x768
# with no window manager, so that what the program asks of X is exactly what
# happens: its own placement stands, and nothing else paints on the screen.
#
#   run_e2e.sh PROGRAM [ARG...]   (a wrapper such as valgrind may come first)
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARG...]" >&2
    exit 2
fi
program=$1
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "FAIL: Xvfb not found; the end-to-end test needs it (Debian package xvfb)" >&2
    exit 1
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "FAIL: python3 not found; the end-to-end test needs it (Debian package python3)" >&2
    exit 1
fi
if ! command -v "$program" >/dev/null 2>&1; then
    echo "FAIL: program '$program' is not an executable file" >&2
    exit 1
fi

work=$(mktemp -d -t number-race-e2e.XXXXXX) || exit 1
xvfb_pid=
driver_pid=
cleanup() {
    if [ -n "$driver_pid" ]; then
        kill "$driver_pid" 2>/dev/null
        wait "$driver_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display itself and writes its number, once it takes
# connections, to the file descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

display=
for _ in $(seq 100); do
    if [ "$(wc -l <"$work/display")" -ge 1 ]; then
        read -r display <"$work/display"
        break
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "FAIL: Xvfb did not start within 10 s; its output:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

mkdir -m 700 "$work/runtime"
# Only this X server: no Wayland, no session manager, a runtime directory of its own.
# In the background, because bash runs a trap only once a foreground command ends.
env -u WAYLAND_DISPLAY -u SESSION_MANAGER \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
    python3 "$here/xsession.py" "$@" &
driver_pid=$!
wait "$driver_pid"
status=$?
driver_pid=
exit "$status"
