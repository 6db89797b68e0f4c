#!/bin/bash
# The memory check tells the program's own code only by debug information:
# the program as built carries it, and a copy without it fails the check at
# once, saying why, rather than passing every leak as Qt's.
#
#   memcheck_needs_debug_info.sh PROGRAM WORKDIR
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM WORKDIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
command -v objcopy >/dev/null || { echo "FAIL: objcopy not found (Debian package binutils)" >&2; exit 1; }
mkdir -p "$2"
stripped=$2/$(basename "$1")-without-debug-info
objcopy --strip-debug "$1" "$stripped" || { echo "FAIL: could not strip a copy of $1" >&2; exit 1; }

(source=; log=; . "$here/memcheck_common.sh"; need_debug_info "$1") || {
    echo "FAIL: the program as built has no debug information: the build type must carry it" >&2
    exit 1
}
said=$("$here/memcheck.sh" "$stripped" "$2" 2>&1)
status=$?
if [ $status -ne 1 ] || ! grep -q 'has no debug information' <<<"$said"; then
    echo "FAIL: the memory check of a program without debug information ended with status $status, saying:" >&2
    echo "$said" >&2
    exit 1
fi
echo "PASS: the program carries debug information, and a copy without fails the check: $said"
