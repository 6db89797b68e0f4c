#!/usr/bin/env bash
# What the program answers on its command line, without opening its window
# (the offscreen platform would open it invisibly and never end).
#   command_line_test.sh [--windows] PROGRAM   (a wrapper such as wine may come first)
# The Windows program shows --help and --version in a message box unless a
# Windows parent redirects its output, and it has only Windows' own platform:
# with --windows only the answers to bad arguments (status 2, on stderr) are
# checked, on the display that the tests run on.
set -u
windows=false
platform=offscreen
if [ "${1:-}" = --windows ]; then
    windows=true
    platform=windows
    shift
fi
program=("$@")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# arguments | exit status | what it prints | where (stdout or stderr) | display
# (none: with no display at all, as over ssh; else the tests' platform)
cases=(
    "--bogus|2|Unknown option 'bogus'|stderr|platform"
    "-x|2|Unknown option 'x'|stderr|platform"
    "stray|2|Unexpected argument 'stray'|stderr|platform"
    "--fullscreen stray|2|Usage: number-race \\[--fullscreen\\] \\[--screen N\\]|stderr|platform"
    "--screen 2|2|There is no screen '2'|stderr|platform"
    "--screen 0 --fullscreen|2|^1: [0-9]+ x [0-9]+ at 0, 0|stderr|platform"
    "--screen one|2|There is no screen 'one'|stderr|platform"
    "--screen|2|Missing value after '--screen'|stderr|platform"
    "--level expert|2|^There is no level 'expert'. The levels are: very-easy, easy, hard.$|stderr|platform"
    "--level Hard --kiosk|2|There is no level 'Hard'|stderr|platform"
    "--level|2|Missing value after '--level'|stderr|platform"
    "--version|0|^number-race [0-9]+\\.[0-9]+\\.[0-9]+$|stdout|none"
    "--help|0|-f, --fullscreen|stdout|none"
    "--help|0|--screen <N>|stdout|none"
    "--help|0|--level <LEVEL> +Start at this level: very-easy, easy|stdout|none"
    "--help|0|--kiosk +Lock the board|stdout|none"
    "--help|0|ends it with Ctrl\\+Shift\\+Q|stdout|none"
    "--help-all|0|-platform|stdout|platform"
)
checked=0
for c in "${cases[@]}"; do
    IFS='|' read -r args status pattern stream display <<<"$c"
    $windows && [ "$stream" = stdout ] && continue
    checked=$((checked + 1))
    if [ "$display" = none ]; then
        run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    else
        run=(env QT_QPA_PLATFORM="$platform")
    fi
    # shellcheck disable=SC2086  # the arguments are split on purpose
    "${run[@]}" timeout 60 "${program[@]}" $args >"$work/stdout" 2>"$work/stderr"
    got=$?
    # Windows ends its lines with CR LF.
    sed -i 's/\r$//' "$work/stdout" "$work/stderr"
    file=$work/$stream
    if [ "$got" != "$status" ]; then
        echo "FAIL: number-race $args: exit status $got, expected $status; its output:" >&2
        cat "$work/stdout" "$work/stderr" >&2
        failures=$((failures + 1))
    elif ! grep -Eq -- "$pattern" "$file"; then
        echo "FAIL: number-race $args: $stream lacks /$pattern/:" >&2
        cat "$file" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) && echo "$checked passed, 0 failed"
exit $((failures > 0))
