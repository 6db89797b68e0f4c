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

# arguments | exit status | what it prints | where (stdout or stderr)
cases=(
    "--bogus|2|Unknown option 'bogus'|stderr"
    "-x|2|Unknown option 'x'|stderr"
    "stray|2|Unexpected argument 'stray'|stderr"
    "--fullscreen stray|2|Usage: number-race \\[--fullscreen\\]|stderr"
    "--version|0|^number-race [0-9]+\\.[0-9]+\\.[0-9]+$|stdout"
    "--help|0|-f, --fullscreen|stdout"
)
checked=0
for c in "${cases[@]}"; do
    IFS='|' read -r args status pattern stream <<<"$c"
    $windows && [ "$stream" = stdout ] && continue
    checked=$((checked + 1))
    # shellcheck disable=SC2086  # the arguments are split on purpose
    QT_QPA_PLATFORM=$platform timeout 60 "${program[@]}" $args >"$work/stdout" 2>"$work/stderr"
    got=$?
    file=$work/$stream
    if [ "$got" != "$status" ]; then
        echo "FAIL: number-race $args: exit status $got, expected $status" >&2
        failures=$((failures + 1))
    elif ! grep -Eq -- "$pattern" "$file"; then
        echo "FAIL: number-race $args: $stream lacks /$pattern/:" >&2
        cat "$file" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) && echo "$checked passed, 0 failed"
exit $((failures > 0))
