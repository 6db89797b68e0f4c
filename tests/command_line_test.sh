#!/usr/bin/env bash
# What the program answers on its command line, without opening its window
# (the offscreen platform would open it invisibly and never end).
#   command_line_test.sh [--windows] PROGRAM   (a wrapper such as wine may come first)
# The Windows program shows --help and --version in a message box unless a
# Windows parent redirects its output, and it has only Windows' own platform:
# with --windows only the answers to bad arguments (status 2, on stderr) are
# checked, on the display that the tests run on.
set -u
# shellcheck source=limits.sh
. "$(dirname "$0")/limits.sh"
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

# arguments ({platform} stands for the tests' platform) | exit status | what
# it prints | where (stdout or stderr) | display (none: with no display at
# all, as over ssh; named: only what -platform names, with no
# QT_QPA_PLATFORM, and on Linux no display either; else the tests' platform) |
# the user's locale (LANG; C.UTF-8 unless given, whose language has no
# translation: the design's Russian)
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
    # The word after an option of ours is its value, even where Qt, which
    # takes its own options from anywhere in the command line first, would
    # read one of its own: neither Qt's plugin search nor its -reverse gets it.
    "--level -platform|2|^There is no level '-platform'\\. The levels are: very-easy, easy, hard\\.$|stderr|platform"
    "--level -platform --language en|2|^There is no level '-platform'\\.|stderr|platform"
    "--level -reverse|2|^There is no level '-reverse'\\.|stderr|platform"
    "--screen -reverse|2|^There is no screen '-reverse'\\. The screens are:$|stderr|platform"
    "--language -reverse|2|^There is no language '-reverse'\\. The languages are:$|stderr|platform"
    "--level --kiosk|2|^There is no level '--kiosk'\\.|stderr|platform"
    "--level=|2|^There is no level ''\\.|stderr|platform"
    "--level --language=en|2|^There is no level '--language=en'\\.|stderr|platform"
    # A link's value is decoded by the page; here it is just a wrong name.
    "--level very%2Deasy|2|^There is no level 'very%2Deasy'\\.|stderr|platform"
    "--level=Hard|2|^There is no level 'Hard'\\.|stderr|platform"
    "--level=hard --bogus|2|^Unknown option 'bogus'\\.$|stderr|platform"
    "--results maybe|2|^There is no results setting 'maybe'\\. The settings are: on, off\\.$|stderr|platform"
    "--results=OFF|2|^There is no results setting 'OFF'\\.|stderr|platform"
    "--results -reverse|2|^There is no results setting '-reverse'\\.|stderr|platform"
    "--results|2|Missing value after '--results'|stderr|platform"
    "--no-results=off|2|Unexpected value after '--no-results'|stderr|platform"
    # Qt's own options still reach Qt, wherever they stand, and are not
    # taken for ours (-reverse is no -v for --version).
    "-reverse stray|2|^Unexpected argument 'stray'\\.$|stderr|platform"
    "--level hard -reverse --screen 9|2|^There is no screen '9'|stderr|platform"
    "-platform {platform} --level expert|2|^There is no level 'expert'\\.|stderr|named"
    "--level expert -platform {platform}|2|^There is no level 'expert'\\.|stderr|named"
    "--version|0|^number-race [0-9]+\\.[0-9]+\\.[0-9]+$|stdout|none"
    "--help|0|-f, --fullscreen|stdout|none"
    "--help|0|--screen <N>|stdout|none"
    "--help|0|--level <УРОВЕНЬ> +Начать на этом уровне: very-easy, easy|stdout|none"
    "--help|0|--kiosk +Запереть доску на урок|stdout|none"
    "--help|0|сочетанием Ctrl\\+Shift\\+Q|stdout|none"
    "--help|0|--results <ИТОГИ> +Итоги после каждого забега|stdout|none"
    "--help|0|--no-results +Без итогов|stdout|none"
    "--language en --help|0|--results <RESULTS> +After each race, what it came to|stdout|none"
    "--language en --help|0|--level <LEVEL> +Start at this level: very-easy, easy|stdout|none"
    "--language en --help|0|--kiosk +Lock the board for a lesson|stdout|none"
    "--language en --help|0|[[:space:]]Ctrl\\+Shift\\+Q\\.$|stdout|none"
    "--help-all|0|-platform|stdout|platform"
    "--help|0|^Найди все числа: игра для двоих на интерактивной доске\\.$|stdout|none"
    "--help|0|--language <код> +Язык игры: ru, de, en, fr, uk\\.|stdout|none"
    "--help|0|^A two-player number race for the classroom whiteboard\\.$|stdout|none|en_US.UTF-8"
    "--help|0|^Ein Zahlenrennen für zwei|stdout|none|de_DE.UTF-8"
    "--language en --help|0|^A two-player number race for the classroom whiteboard\\.$|stdout|none"
    "--language en --help|0|--language <code> +The game's language: ru, de, en, fr, uk\\.|stdout|none"
    "--language=fr --help|0|--screen <N> +Ouvrir sur l'écran N|stdout|none|de_DE.UTF-8"
    "--language=en --help|0|^A two-player number race for the classroom whiteboard\\.$|stdout|none|de_DE.UTF-8"
    "--language ru --help|0|^Найди все числа: игра для двоих|stdout|none|en_US.UTF-8"
    "--language xx|2|^There is no language 'xx'\\. The languages are:$|stderr|none"
    "--language xx --fullscreen|2|^de: Deutsch$|stderr|none"
    "--language|2|^There is no language ''|stderr|none"
)
checked=0
for c in "${cases[@]}"; do
    IFS='|' read -r args status pattern stream display locale <<<"$c"
    $windows && [ "$stream" = stdout ] && continue
    checked=$((checked + 1))
    # Nothing of the machine's own locale: Qt takes the user's languages
    # from LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG.
    run=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES)
    args=${args//\{platform\}/$platform}
    if [ "$display" = none ] || { [ "$display" = named ] && ! $windows; }; then
        run+=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    elif [ "$display" = named ]; then
        # Wine draws Windows' windows on the tests' display.
        run+=(-u QT_QPA_PLATFORM)
    else
        run+=(QT_QPA_PLATFORM="$platform")
    fi
    run+=(LANG="${locale:-C.UTF-8}")
    # shellcheck disable=SC2086  # the arguments are split on purpose
    limited 60 "number-race $args to end" "${run[@]}" "${program[@]}" $args >"$work/stdout" 2>"$work/stderr"
    got=$?
    # Windows ends its lines with CR LF.
    sed -i 's/\r$//' "$work/stdout" "$work/stderr"
    file=$work/$stream
    if [ "$got" != "$status" ]; then
        echo "FAIL: number-race $args (LANG=${locale:-C.UTF-8}): exit status $got, expected $status; its output:" >&2
        cat "$work/stdout" "$work/stderr" >&2
        failures=$((failures + 1))
    elif ! grep -Eq -- "$pattern" "$file"; then
        echo "FAIL: number-race $args (LANG=${locale:-C.UTF-8}): $stream lacks /$pattern/:" >&2
        cat "$file" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) && echo "$checked passed, 0 failed"
exit $((failures > 0))
