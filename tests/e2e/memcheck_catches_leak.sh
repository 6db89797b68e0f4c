#!/bin/bash
# The memory check's own test: a program that loses an announcer on purpose
# runs under valgrind as the real one does, and own_leaks.sh must report the
# loss as the program's own.
#
#   memcheck_catches_leak.sh PROGRAM LOGDIR
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM LOGDIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
log=$2/deliberate-leak.log
# shellcheck source=memcheck_common.sh
. "$here/memcheck_common.sh"
command -v valgrind >/dev/null || { echo "FAIL: valgrind not found (Debian package valgrind)" >&2; exit 1; }
need_debug_info "$1"
mkdir -p "$2"
# shellcheck source=../limits.sh
. "$here/../limits.sh"
QT_QPA_PLATFORM=offscreen limited 270 "the leaking program under valgrind" "${memcheck[@]}" "$1" || {
    echo "FAIL: the leaking program failed under valgrind; see $log" >&2
    exit 1
}
if found=$("$here/own_leaks.sh" "$log"); then
    echo "FAIL: the announcer lost on purpose went unreported; see $log" >&2
    exit 1
fi
if ! grep -q 'ui/announcer\.cpp:[0-9]' <<<"$found"; then
    echo "FAIL: the loss reported does not name the announcer's source:" >&2
    echo "$found" >&2
    exit 1
fi
echo "PASS: the lost announcer is reported as the program's own leak"
