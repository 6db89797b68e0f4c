# Sourced by the screen reader tests' runners, which set $test (the test's
# name for messages) first: need(), a work folder $work, a private Xvfb whose
# display number start_xvfb puts in $display, and the end of both, and of the
# session the runner keeps in $session_pid, however the runner ends; and the
# waits with a limit of limits.sh.

# shellcheck source=../limits.sh
. "$(dirname "${BASH_SOURCE[0]}")/../limits.sh"

need() {  # need COMMAND PACKAGE
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "FAIL: $1 not found; the $test needs it (Debian package $2)" >&2
        exit 1
    fi
}

work=$(mktemp -d -t "number-race-${test// /-}.XXXXXX") || exit 1
xvfb_pid=
session_pid=
cleanup() {
    if [ -n "$session_pid" ]; then
        kill "$session_pid" 2>/dev/null
        wait_limited "$session_pid" 10 "the session, told to stop,"
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait_limited "$xvfb_pid" 10 "Xvfb, told to stop,"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb() {
    # Xvfb picks a free display itself and writes its number, once it takes
    # connections, to the file descriptor given.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=
    for _ in $(seq 100); do
        if [ -s "$work/display" ] && [ "$(wc -l <"$work/display")" -ge 1 ]; then
            read -r display <"$work/display"
            break
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    if [ -z "$display" ]; then
        echo "FAIL: waited 10 s for Xvfb to tell its display number; saw it $(kill -0 "$xvfb_pid" 2>/dev/null &&
            echo running || echo end), and its output:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
}
