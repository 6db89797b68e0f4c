#!/usr/bin/env bash
# Runs a command with Wine's own services started afresh. Wine keeps one
# desktop a prefix, sized from the X screen that its services started on; a
# test that brings an X screen of its own needs them started there.
#   fresh-wine.sh COMMAND...   (WINEPREFIX in the environment)
here=$(dirname "$0")
# shellcheck source=tests/limits.sh
. "$here/../limits.sh"
limits_saw() {
    echo "  the processes of the Wine prefix:"
    "$here/wine-processes.sh"
}
# --kill finds no server when the last one has quit by itself.
limited 30 "wineserver --kill to end the prefix's processes" sh -c 'exec wineserver --kill 2>/dev/null'
(($? != 124)) || exit 1
limited 30 "the prefix's Wine server to end" sh -c 'exec wineserver --wait 2>/dev/null' || exit 1
exec "$@"
