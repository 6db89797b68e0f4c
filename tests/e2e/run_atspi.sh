#!/bin/bash
# Runs atspi_test.py against PROGRAM as a screen reader meets it: on a private
# Xvfb screen, in a private D-Bus session with its own accessibility bus, so
# nothing of the machine's own desktop, session or screen reader takes part.
#
#   run_atspi.sh PROGRAM
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own interpreter: python3-pyatspi installs for it, not for any
# other python3 that may come first on the PATH.
python=/usr/bin/python3

# shellcheck source=private_x.sh
test="screen reader test"
. "$here/private_x.sh"
need Xvfb xvfb
need dbus-run-session dbus-daemon
need /usr/libexec/at-spi-bus-launcher at-spi2-core
need "$python" python3
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "FAIL: $python cannot import pyatspi (Debian package python3-pyatspi)" >&2
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "FAIL: program '$program' is not an executable file" >&2
    exit 1
fi


start_xvfb

mkdir -m 700 "$work/runtime" "$work/home"
# Only this X server and this session: no Wayland, no outer session or
# accessibility bus, a home and runtime directory of its own. The session bus
# ends with the test. The game speaks its designed Russian, whatever the
# machine's language (Qt reads LANGUAGE first). In the background, because
# bash runs a trap only once a foreground command ends.
env -u WAYLAND_DISPLAY -u SESSION_MANAGER -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" \
    NO_AT_BRIDGE=1 LANGUAGE=ru \
    dbus-run-session -- "$python" "$here/atspi_test.py" "$program" &
session_pid=$!
# Within CTest's limit for the test, so that the message comes.
wait_limited "$session_pid" 110 "the screen reader test in its D-Bus session"
status=$?
session_pid=
exit "$status"
