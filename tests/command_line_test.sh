#!/usr/bin/env bash
# What the program answers on its command line, without opening its window
# (the offscreen platform would open it invisibly and never end).
#   command_line_test.sh PROGRAM   (a wrapper such as wine may come first)
set -u
program=("$@")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# arguments | exit status | what it prints (stdout or stderr) | where
cases=(
    "--bogus|2|Unknown option 'bogus'|stderr"
    "-x|2|Unknown option 'x'|stderr"
    "stray|2|Unexpected argument 'stray'|stderr"
    "--fullscreen stray|2|Usage: number-race \\[--fullscreen\\]|stderr"
    "--version|0|^number-race [0-9]+\\.[0-9]+\\.[0-9]+$|stdout"
    "--help|0|-f, --fullscreen|stdout"
)
for c in "${cases[@]}"; do
    IFS='|' read -r args status pattern stream <<<"$c"
    # shellcheck disable=SC2086  # the arguments are split on purpose
    QT_QPA_PLATFORM=offscreen timeout 60 "${program[@]}" $args >"$work/stdout" 2>"$work/stderr"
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
((failures == 0)) && echo "${#cases[@]} passed, 0 failed"
exit $((failures > 0))
