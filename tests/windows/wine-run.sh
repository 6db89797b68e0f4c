#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the tests' emulator.
#   wine-run.sh PROGRAM.exe [ARG...]
# Wine keeps the host's QT_* variables from Windows programs, where a Linux
# Qt's settings would only confuse them, and hands on WINEQT_* as QT_*: so
# the tests' own QT_* settings go that way.
while IFS='=' read -r name _; do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
# Every Windows process has the system's shared data page at 0x7ffe0000, and
# Wine maps it there as each process starts. Debian's Wine has no preloader to
# keep that address free: its loader sits at 0x7d000000, and the kernel starts
# the loader's heap anywhere in the GiB above it, now and then on that page,
# and then the program dies before it runs ("failed to map the shared user
# data"), about once in ten thousand starts. Without address randomization
# the heap starts right after the loader, 48 MiB below the page; what Wine
# starts from here inherits that.
exec setarch "$(uname -m)" --addr-no-randomize wine "$@"
