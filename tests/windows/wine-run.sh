#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the tests' emulator.
#   wine-run.sh PROGRAM.exe [ARG...]
# Wine keeps the host's QT_* variables from Windows programs, where a Linux
# Qt's settings would only confuse them, and hands on WINEQT_* as QT_*: so
# the tests' own QT_* settings go that way.
while IFS='=' read -r name _; do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
exec wine "$@"
