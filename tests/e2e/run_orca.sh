#!/bin/bash
# Runs orca_test.py: PROGRAM with the real Orca listening, as a blind child's
# teacher would hear it. A private Xvfb, a private D-Bus session with its own
# accessibility bus, speech-dispatcher of its own with the silent "dummy"
# voice, and homes and settings of their own, so nothing of the machine's
# desktop, screen reader or preferences takes part. Russian, as in class.
#
#   run_orca.sh PROGRAM
#
# ORCA_PACE: presses a second during the race (5 unless told).
# ORCA_KEEP_LOG: a file to copy Orca's debug log to, to read it afterwards.
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own interpreter: Orca, pyatspi and python3-xlib install for it.
python=/usr/bin/python3

# shellcheck source=private_x.sh
test="Orca test"
. "$here/private_x.sh"
need Xvfb xvfb
need dbus-run-session dbus-daemon
need /usr/libexec/at-spi-bus-launcher at-spi2-core
need "$python" python3
need orca orca
need speech-dispatcher speech-dispatcher
need localedef libc-bin
for module in orca.orca_platform pyatspi Xlib.ext.xtest speechd; do
    if ! "$python" -c "import $module" 2>/dev/null; then
        echo "FAIL: $python cannot import $module (Debian packages orca, python3-pyatspi, python3-xlib, python3-speechd)" >&2
        exit 1
    fi
done
dummy=
for dir in /usr/lib/speech-dispatcher-modules /usr/lib/*/speech-dispatcher-modules; do
    [ -x "$dir/sd_dummy" ] && dummy=$dir/sd_dummy
done
if [ -z "$dummy" ]; then
    echo "FAIL: speech-dispatcher's dummy output module sd_dummy not found (Debian package speech-dispatcher)" >&2
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "FAIL: program '$program' is not an executable file" >&2
    exit 1
fi


# Russian: the machine's own ru_RU.UTF-8 if it has one, else one made here
# from the locales package's sources, found through LOCPATH (no root needed,
# nothing of the machine changed).
locale_env=()
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    if [ ! -f /usr/share/i18n/locales/ru_RU ]; then
        echo "FAIL: no ru_RU.UTF-8 locale and no source to make one (Debian package locales)" >&2
        exit 1
    fi
    mkdir "$work/locale"
    if ! localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >"$work/localedef.log" 2>&1; then
        echo "FAIL: could not make the ru_RU.UTF-8 locale:" >&2
        cat "$work/localedef.log" >&2
        exit 1
    fi
    locale_env=(LOCPATH="$work/locale")
fi

start_xvfb

mkdir -m 700 "$work/runtime" "$work/home" "$work/config" "$work/data" "$work/cache"
# speech-dispatcher reads only this: the dummy module, which says nothing
# aloud, for every voice. Even it opens a sound device: libao's null one,
# named in the private home, for there is no sound card or sound server.
echo default_driver=null >"$work/home/.libao"
mkdir "$work/config/speech-dispatcher"
cat >"$work/config/speech-dispatcher/speechd.conf" <<EOF
AddModule "dummy" "$dummy" ""
AudioOutputMethod "libao"
DefaultModule dummy
LanguageDefaultModule "ru" "dummy"
DefaultLanguage "ru"
EOF

# Only this X server and this session: no Wayland, no outer session or
# accessibility bus, a home, settings and runtime directory of their own. The
# session bus ends with the test. In the background, because bash runs a trap
# only once a foreground command ends.
env -u WAYLAND_DISPLAY -u SESSION_MANAGER -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    -u XDG_DATA_DIRS -u XDG_CONFIG_DIRS \
    "${locale_env[@]}" LANG=ru_RU.UTF-8 \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    ORCA_WORK="$work" \
    dbus-run-session -- "$python" "$here/orca_test.py" "$program" &
session_pid=$!
# Within CTest's limit for the test, so that the message comes.
wait_limited "$session_pid" 280 "the Orca test in its D-Bus session"
status=$?
session_pid=
if [ -n "${ORCA_KEEP_LOG:-}" ] && [ -f "$work/orca-debug.log" ]; then
    cp "$work/orca-debug.log" "$ORCA_KEEP_LOG"
fi
exit "$status"
