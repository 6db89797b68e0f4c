#!/usr/bin/env bash
# ./dev.sh's exit status and what it leaves running, with stand-ins for every
# program it calls: it must exit 0 when everything passed and non-zero when a
# test failed, whether or not Wine's server has already quit by itself at the
# end, and no server it started may outlive it.
#   dev_sh_test.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "${1:?usage: dev_sh_test.sh SOURCE_DIR}")
work=$(mktemp -d)
marker=nr-dev-sh-test-$$
cleanup() {
    pkill -f "$marker" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A checkout with dev.sh and what it reads, and a Qt "build" that is instant.
checkout=$work/checkout
mkdir -p "$checkout"
cp "$src/dev.sh" "$checkout/"
cp -r "$src/packaging" "$checkout/"
cat >"$checkout/packaging/qt/build-qt.sh" <<'EOF'
#!/bin/sh
mkdir -p "$2/bin" && touch "$2/bin/qt-cmake" && chmod +x "$2/bin/qt-cmake"
EOF

bin=$work/bin
mkdir -p "$bin"
stub() {  # stub NAME BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# Every package is installed; the Qt version is any.
stub dpkg-query 'case "$*" in *Status*) echo "install ok installed" ;; *) echo "6.4.2+dfsg-10" ;; esac'
stub cmake 'exit 0'
stub cpack 'exit 0'
stub wineboot 'exit 0'
stub x86_64-w64-mingw32-strip 'touch "$2"'
# The tests pass unless told otherwise.
stub ctest 'exit "${STUB_CTEST_STATUS:-0}"'
# A long-lived server, as Xvfb and Wine's server are, findable by the marker.
stub server "exec -a $marker-\$1 sleep 600"
stub Xvfb 'echo 99 >&3; exec server xvfb'
# Wine's first program starts its server, which lingers after it, unless this
# run plays the server that has already quit by the end.
stub wine '
pidfile=$WINEPREFIX/server.pid
if [ "${STUB_WINESERVER_LINGERS:-1}" = 1 ] && ! kill -0 "$(cat "$pidfile" 2>/dev/null)" 2>/dev/null; then
    server wineserver </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
fi'
# As the real one: --kill fails when there is no server to kill.
stub wineserver '
pidfile=$WINEPREFIX/server.pid
pid=$(cat "$pidfile" 2>/dev/null) || exit 1
rm -f "$pidfile"
case $1 in
--kill) kill "$pid" 2>/dev/null ;;
--wait) while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done ;;
esac'

# What the Windows build would have made, and a Wine prefix already set up.
out=$checkout/build-windows
mkdir -p "$out/wine"
touch "$out/wine/.fonts-mapped" "$out/number-race.exe" \
    "$out/number-race-1.0.0-win64.exe" "$out/number-race-1.0.0-win64.zip" "$out/number-race-1.0.0-win64.msi"
# The game that ./dev.sh play starts ends with the status it is told.
mkdir -p "$checkout/build/ui"
printf '#!/bin/sh\nexit "${STUB_GAME_STATUS:-0}"\n' >"$checkout/build/ui/number-race"
chmod +x "$checkout/build/ui/number-race"

failures=0
# command, ctest's status, whether Wine's server is still up at the end,
# the game's status, the expected exit status ("non-zero" for any failure).
cases=(
    "windows 0 1 - 0"
    "windows 0 0 - 0"
    "windows 8 1 - non-zero"
    "windows 8 0 - non-zero"
    "test 0 - - 0"
    "test 8 - - non-zero"
    "play - - 0 0"
    "play - - 3 non-zero"
)
for c in "${cases[@]}"; do
    read -r command ctest_status lingers game_status expected <<<"$c"
    rm -rf "$out/dist"
    status=0
    env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" DISPLAY=:99 \
        STUB_CTEST_STATUS="${ctest_status/-/0}" STUB_WINESERVER_LINGERS="${lingers/-/1}" \
        STUB_GAME_STATUS="${game_status/-/0}" \
        "$checkout/dev.sh" "$command" </dev/null >"$work/log" 2>&1 || status=$?
    left=$(pgrep -af "$marker" || true)
    verdict=ok
    if [ "$expected" = 0 ] && [ "$status" != 0 ]; then
        verdict="exited $status though everything passed"
    elif [ "$expected" != 0 ] && [ "$status" = 0 ]; then
        verdict="exited 0 though a test failed"
    elif [ -n "$left" ]; then
        verdict="left running: $left"
    elif [ "$command" = windows ] && [ "$ctest_status" != 0 ] && [ -e "$out/dist" ]; then
        verdict="filled dist/ though a test failed"
    fi
    if [ "$verdict" != ok ]; then
        echo "FAIL ./dev.sh $command (ctest $ctest_status, Wine's server lingers: $lingers, game $game_status): $verdict"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
        pkill -f "$marker" 2>/dev/null || true
    fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" = 0 ]
