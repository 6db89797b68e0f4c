#!/bin/bash
# Makes the teacher's guide's screenshots again from the real program, on a
# private Xvfb: start.png, very-easy.png, won.png, about.png, english.png and
# full-screen.png.
#
#   docs/make-screenshots.sh [PROGRAM [OUTDIR]]
#       PROGRAM  default build/ui/number-race (build it first: ./dev.sh test)
#       OUTDIR   default docs/images
#   NUMBER_RACE_LAYOUT  the window's places and colours, default the
#                       checkout's layout/layout.json
#
# The old pictures are replaced only once every new one is made; a step that
# fails is named and leaves OUTDIR as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/ui/number-race}
out=${2:-$here/images}
names=(start very-easy won about english full-screen)
# Debian's python3-xlib belongs to Debian's own interpreter, whatever python3
# comes first on PATH.
python=/usr/bin/python3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb not found (Debian package xvfb)"
"$python" -c 'import Xlib.ext.xtest' 2>/dev/null || fail "$python cannot import Xlib (Debian packages python3, python3-xlib)"
[ -x "$program" ] || fail "no program at $program; build it first (./dev.sh test, or cmake --build build)"
export NUMBER_RACE_LAYOUT=${NUMBER_RACE_LAYOUT:-$(dirname "$0")/../layout/layout.json}
[ -f "$NUMBER_RACE_LAYOUT" ] || fail "no window layout at $NUMBER_RACE_LAYOUT"

work=$(mktemp -d -t number-race-screenshots.XXXXXX)
staging=
cleanup() {
    rm -rf "$work"
    [ -z "$staging" ] || rm -rf "$staging"
}
trap cleanup EXIT

"$python" "$here/screenshots.py" "$program" "$work" || fail "no screenshot was replaced"
for name in "${names[@]}"; do
    [ -s "$work/$name.png" ] || fail "the session made no $name.png"
done

# Copy into OUTDIR's own file system first, so that each picture then
# replaces the old one in a single rename.
mkdir -p "$out"
staging=$(mktemp -d "$out/.new.XXXXXX")
for name in "${names[@]}"; do
    cp "$work/$name.png" "$staging/$name.png"
done
for name in "${names[@]}"; do
    mv -f "$staging/$name.png" "$out/$name.png"
done
echo "Screenshots written to $out: ${names[*]/%/.png}"
