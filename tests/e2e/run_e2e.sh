#!/bin/bash
# Runs the end-to-end check of PROGRAM (check_window.py) on a private Xvfb.
#
#   run_e2e.sh PROGRAM [ARG...]   (a wrapper such as valgrind may come first)
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARG...]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
# Debian's python3-xlib belongs to Debian's own interpreter, whatever python3
# comes first on PATH.
python=/usr/bin/python3

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "FAIL: Xvfb not found; the end-to-end test needs it (Debian package xvfb)" >&2
    exit 1
fi
if ! "$python" -c 'import Xlib.ext.xtest' 2>/dev/null; then
    echo "FAIL: $python cannot import Xlib; the end-to-end test needs it (Debian packages python3, python3-xlib)" >&2
    exit 1
fi
if ! command -v "$1" >/dev/null 2>&1; then
    echo "FAIL: program '$1' is not an executable file" >&2
    exit 1
fi

# exec: a stop from outside (ctest's timeout) reaches the driver, which ends
# the program and its X server on the way out.
exec "$python" "$here/check_window.py" "$@"
