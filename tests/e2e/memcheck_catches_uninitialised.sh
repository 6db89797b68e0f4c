#!/bin/bash
# The memory check's own test: a program that decides by a value it never
# set runs on a private X server under valgrind as the real one does. The
# error must be counted, in the program's own source, while libxcb's unset
# padding on the same connection is left out by memcheck.supp.
#
#   memcheck_catches_uninitialised.sh PROGRAM LOGDIR
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM LOGDIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
log=$2/deliberate-uninitialised.log
test="memory check of a value used uninitialised"
# shellcheck source=private_x.sh
. "$here/private_x.sh"
# shellcheck source=memcheck_common.sh
. "$here/memcheck_common.sh"
need valgrind valgrind
need Xvfb xvfb
need_debug_info "$1"
mkdir -p "$2"
rm -f "$log"
start_xvfb

DISPLAY=":$display" QT_QPA_PLATFORM=xcb timeout 120 "${memcheck[@]}" "$1"
status=$?
if [ $status -eq 124 ]; then
    echo "FAIL: waited 120 s for the program to end under valgrind; its log so far: $log" >&2
    exit 1
fi
if [ $status -ne "$memcheck_status" ]; then
    echo "FAIL: exit status $status, not valgrind's $memcheck_status for errors; see $log" >&2
    grep -E 'ERROR SUMMARY' "$log" >&2
    exit 1
fi
# The error's own record: its kind, then the program's line that decided.
if ! awk '/Conditional jump or move depends on uninitialised value/ { inrecord = 1; next }
          inrecord && /^==[0-9]+== *$/ { inrecord = 0 }
          inrecord && /main \(tests\/e2e\/deliberate_uninitialised\.cpp:[0-9]+\)/ { found = 1 }
          END { exit !found }' "$log"; then
    echo "FAIL: no uninitialised value reported in tests/e2e/deliberate_uninitialised.cpp; see $log" >&2
    grep -E '^==[0-9]+== (Conditional|Use of|Syscall param|Invalid)' "$log" >&2
    exit 1
fi
# libxcb's padding was there, and left out: by its suppression, and only that.
if ! grep -qE 'used_suppression: +[0-9]+ libxcb-writes-unset-padding-to-the-x-socket' "$log"; then
    echo "FAIL: libxcb's unset padding was not suppressed (or not written); see $log" >&2
    exit 1
fi
if grep -E 'Syscall param writev' "$log" >&2; then
    echo "FAIL: libxcb's unset padding was reported despite memcheck.supp; see $log" >&2
    exit 1
fi
grep -E 'ERROR SUMMARY' "$log" | tail -n 1
echo "PASS: the value used uninitialised is counted in the program's own source, libxcb's padding left out"
