#!/usr/bin/env bash
# Runs a command with Wine started afresh for it, and ends Wine after it.
# Wine keeps one desktop a prefix, sized from the X screen that its services
# started on; a test that brings an X screen of its own needs them started
# there, by its first program.
#   fresh-wine.sh COMMAND...   (WINEPREFIX in the environment)
#
# The command gets a Wine server of its own that lasts until it ends. Debian's
# server ends with the last program (-p0): one that starts while it shuts
# down, a test's next program a moment after the one before, keeps the
# server and its services running for ever, and a wait for them never ends.
here=$(dirname "$0")
# shellcheck source=tests/limits.sh
. "$here/../limits.sh"
limits_saw() {
    echo "  the processes of the Wine prefix:"
    "$here/wine-processes.sh"
}
# Ends the prefix's server and every program of it. --kill finds no server
# when the last one has quit by itself.
end_wine() {
    limited 30 "wineserver --kill to end the prefix's processes" sh -c 'exec wineserver --kill 2>/dev/null'
    (($? != 124)) || return 1
    limited 30 "the prefix's Wine server to end" sh -c 'exec wineserver --wait 2>/dev/null'
}
# dev.sh runs the tests on a server that lasts: the tests after this one,
# which start no Wine of their own, get such a one again at its end.
lasting=false
! "$here/wine-processes.sh" | grep -q 'wineserver.* --persistent' || lasting=true
start_wine() {
    local status=0
    limited 30 "$1" sh -c 'exec "$@" </dev/null >/dev/null 2>&1' - \
        setarch "$(uname -m)" --addr-no-randomize wineserver --persistent || status=$?
    if ((status != 0)); then
        echo "FAIL: the Wine server did not start (status $status; a second one of the prefix would not):" >&2
        limits_saw >&2
    fi
    return "$status"
}
end_wine || exit 1
# It holds no one's output: the test's would keep ctest waiting for its end.
# Without address randomization, as the programs (wine-run.sh says why):
# some that Wine starts for others take the server's.
start_wine "a Wine server for the test to start" || exit 1
"$@" &
command=$!
# A stop from outside (Ctrl+C, a TERM) reaches the command, which ends the
# program under test on the way out. (ctest's timeout kills with SIGKILL.)
trap 'kill -TERM "$command" 2>/dev/null' TERM INT
status=0
wait "$command" || status=$?
while kill -0 "$command" 2>/dev/null; do
    status=0
    wait "$command" || status=$?
done
end_wine || exit 1
if $lasting; then
    start_wine "a lasting Wine server for the tests after this one to start" || exit 1
fi
exit "$status"
