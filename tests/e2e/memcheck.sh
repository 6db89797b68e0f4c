#!/bin/bash
# A short scripted session of the real program under valgrind's memcheck, on
# a private X server: a whole race, then the window's close button. Fails on
# any error valgrind counts (invalid reads, writes and frees, values used
# uninitialised, syscalls given unset bytes; memcheck.supp lists the few
# left to others), and on any leak whose allocation passes through the
# program's own code (Qt's and the system's own still-reachable memory
# aside).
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
source=$(cd "$here/../.." && pwd)
# shellcheck source=memcheck_common.sh
. "$here/memcheck_common.sh"
command -v valgrind >/dev/null || { echo "FAIL: valgrind not found (Debian package valgrind)" >&2; exit 1; }
need_debug_info "$program"
mkdir -p "$2"
rm -f "$log"

# shellcheck source=../limits.sh
. "$here/../limits.sh"

# Within CTest's limit for the test, so that the message comes.
E2E_PATIENCE=15 E2E_SESSION=race limited 570 "the whole race under valgrind" "$here/run_e2e.sh" \
    "${memcheck[@]}" "$program"
status=$?

failures=0
# The session fails too when valgrind ends the program with its status for
# errors; what valgrind counted says which it was.
summary=$(grep -E 'ERROR SUMMARY:' "$log" | tail -n 1)
if [[ $summary =~ ERROR\ SUMMARY:\ ([0-9]+)\ errors ]] && [ "${BASH_REMATCH[1]}" -ne 0 ]; then
    # Each error with the frame it happened in, once (valgrind lists them again at the end).
    awk '/^==[0-9]+== (Invalid |Mismatched free|Source and destination overlap|Conditional jump|Use of uninitialised|Syscall param)/ {
             header = $0; sub(/^==[0-9]+== /, "", header); getline; sub(/^==[0-9]+== +/, "", $0)
             if (!seen[header " " $0]++) print header "\n    " $0
         }' "$log" >&2
    echo "FAIL: memcheck counted ${BASH_REMATCH[1]} errors after the suppressions; see $log" >&2
    failures=1
elif [ $status -ne 0 ]; then
    echo "FAIL: the session under valgrind failed (status $status); valgrind's log: $log" >&2
    exit 1
elif [ -z "$summary" ]; then
    echo "FAIL: valgrind's log has no error summary; see $log" >&2
    exit 1
fi
if ! "$here/own_leaks.sh" "$log" >&2; then
    echo "FAIL: memory allocated by the program's own code was lost; see $log" >&2
    failures=1
fi
grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|still reachable:' "$log" | uniq
[ $failures -eq 0 ] && echo "PASS: no error counted by memcheck and no leak from the program's own code"
exit $failures
