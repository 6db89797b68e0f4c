#!/usr/bin/env bash
# Installs number-race under Wine as an administrator would, silently, checks
# what the installer put in place, starts the installed program, and
# uninstalls it again.
#   install_test.sh INSTALLER HOLD_FILE WINE_COMMAND...   (e.g. env WINEPREFIX=… wine)
# HOLD_FILE: the tests' hold_file.exe.
set -u
here=$(dirname "$0")
# shellcheck source=tests/limits.sh
. "$here/../limits.sh"
installer=$1
hold_file=$2
shift 2
wine=("$@")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ -f "$installer" ] || { echo "FAIL: no installer at $installer; ./dev.sh windows packs it" >&2; exit 1; }
prefix=$(sed -n 's/^WINEPREFIX=//p' <<<"$(printf '%s\n' "${wine[@]}")")
[ -n "$prefix" ] || prefix=${WINEPREFIX:?the Wine command names no WINEPREFIX}
drive=$prefix/drive_c
program_dir="$drive/Program Files/number-race"
start_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Найди все числа"
shortcuts=("Найди все числа.lnk" "Найди все числа — во весь экран.lnk" "Uninstall.lnk")

# When a wait runs out: what of Wine still ran, and what the uninstall had left.
limits_saw() {
    echo "  the processes of the Wine prefix:"
    "$here/wine-processes.sh" "$prefix"
    echo "  in Program Files\\number-race: $(find "$program_dir" -printf '%P ' 2>/dev/null || echo "nothing, it has gone")"
}
# A step with a limit; one that ran out of it ends the test, having said
# what it saw.
step() {  # step SECONDS WHAT COMMAND...
    limited "$@"
    local status=$?
    ((status != 124)) || exit 1
    return "$status"
}
# A step whose output nobody reads.
quiet_step() {  # quiet_step SECONDS WHAT COMMAND...
    local seconds=$1 what=$2
    shift 2
    step "$seconds" "$what" bash -c '"$@" >/dev/null 2>&1' - "$@"
}

step 120 "the silent install" "${wine[@]}" "$installer" /S || fail "the installer ended with status $?"
[ -f "$program_dir/number-race.exe" ] || fail "no Program Files\\number-race\\number-race.exe"
for link in "${shortcuts[@]}"; do
    [ -f "$start_menu/$link" ] || fail "no Start menu entry '$link'"
done
# The full-screen entry starts the program with its option.
if [ -f "$start_menu/${shortcuts[1]}" ] && ! python3 -c '
import sys
link = open(sys.argv[1], "rb").read()
sys.exit(0 if "--fullscreen".encode("utf-16-le") in link or b"--fullscreen" in link else 1)
' "$start_menu/${shortcuts[1]}"; then
    fail "the full-screen entry does not pass --fullscreen"
fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\number-race'
quiet_step 60 "reg's look at the installed programs" "${wine[@]}" reg query "$uninstall_key" ||
    fail "Windows does not list number-race under installed programs"

# The installed program starts and plays, as the end-to-end check sees it.
step 180 "the end-to-end check of the installed program" env E2E_TITLE_BAR=windows E2E_PATIENCE=3 \
    "$here/../e2e/run_e2e.sh" "${wine[@]}" "C:\\Program Files\\number-race\\number-race.exe" ||
    fail "the installed program did not start and play"

# The uninstaller copies itself away and returns at once, and the copy
# deletes Uninstall.exe, which Windows keeps while anything holds it: the
# first copy now and then, still exiting, or a virus scanner. Here something
# holds it until a second after the uninstall has taken the program.
held=$(mktemp)
trap 'rm -f "$held"' EXIT
"${wine[@]}" "$hold_file" "C:\\Program Files\\number-race\\Uninstall.exe" \
    "C:\\Program Files\\number-race\\number-race.exe" >"$held" &
holder=$!
holds() { grep -q held "$held" || ! kill -0 "$holder" 2>/dev/null; }
until_limited 30 "hold_file.exe to hold Uninstall.exe" holds || exit 1
grep -q held "$held" || fail "hold_file.exe did not hold Uninstall.exe"
rm -f "$held"
step 60 "the silent uninstall" "${wine[@]}" "C:\\Program Files\\number-race\\Uninstall.exe" /S ||
    fail "the uninstaller ended with status $?"
# It lets go a second after the uninstall has taken number-race.exe.
wait_limited "$holder" 60 "hold_file.exe, which lets go of Uninstall.exe," || {
    status=$?
    ((status != 124)) || exit 1
    fail "hold_file.exe ended with status $status"
}
# Its copy takes the Start menu folder last. (Wine's server, the test's own,
# lasts until the test ends: nothing waits for it to end by itself.)
gone() { [ ! -e "$program_dir" ] && [ ! -e "$start_menu" ]; }
until_limited 60 "the uninstall to take Program Files\\number-race and the Start menu folder" gone || exit 1
[ -e "$program_dir" ] && fail "Program Files\\number-race is still there: $(find "$program_dir" | head -5)"
[ -e "$start_menu" ] && fail "the Start menu folder is still there"
quiet_step 60 "reg's look at the installed programs" "${wine[@]}" reg query "$uninstall_key" &&
    fail "number-race is still listed under installed programs"

((failures == 0)) || exit 1
echo "1 passed, 0 failed"
