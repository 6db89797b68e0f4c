#!/bin/bash
# A short scripted session of the real program under valgrind's memcheck, on
# a private X server: a whole race, then the window's close button. Fails on
# any invalid read, write or free, and on any leak whose allocation passes
# through the program's own code (Qt's and the system's own still-reachable
# memory aside).
#
#   memcheck.sh PROGRAM LOGDIR
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM LOGDIR" >&2
    exit 2
fi
program=$1
log=$2/memcheck.log
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || { echo "FAIL: valgrind not found (Debian package valgrind)" >&2; exit 1; }
mkdir -p "$2"
rm -f "$log"

source=$(cd "$here/../.." && pwd)
# shellcheck source=../limits.sh
. "$here/../limits.sh"

# Within CTest's limit for the test, so that the message comes.
E2E_PATIENCE=15 E2E_SESSION=race limited 570 "the whole race under valgrind" "$here/run_e2e.sh" \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --num-callers=40 --child-silent-after-fork=yes --fullpath-after="$source/" --log-file="$log" "$program"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the session under valgrind failed (status $status); valgrind's log: $log" >&2
    exit 1
fi

failures=0
if grep -nE 'Invalid (read|write|free)|Mismatched free|Source and destination overlap' "$log" >&2; then
    echo "FAIL: memcheck saw invalid memory use; see $log" >&2
    failures=1
fi
if ! "$here/own_leaks.sh" "$log" >&2; then
    echo "FAIL: memory allocated by the program's own code was lost; see $log" >&2
    failures=1
fi
grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|still reachable:' "$log"
[ $failures -eq 0 ] && echo "PASS: no invalid memory use and no leak from the program's own code"
exit $failures
