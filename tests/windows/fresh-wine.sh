#!/usr/bin/env bash
# Runs a command with Wine's own services started afresh. Wine keeps one
# desktop a prefix, sized from the X screen that its services started on; a
# test that brings an X screen of its own needs them started there.
#   fresh-wine.sh COMMAND...   (WINEPREFIX in the environment)
wineserver --kill 2>/dev/null
wineserver --wait 2>/dev/null
exec "$@"
