#!/usr/bin/env bash
# ./dev.sh's exit status and what it leaves running, with stand-ins for every
# program it calls: it must exit 0 when everything passed and non-zero when a
# test failed, whether or not Wine's server has already quit by itself at the
# end, and no server it started may outlive it. The web build, whose source
# goes beside it, is made only from a git checkout with nothing uncommitted.
# A static Qt is built once, even when two ask for it at once, anew when a
# fix of its target changes, from the source of the installed Qt's version;
# CI's run starts the Qt builds in the background from a checkout whose path
# may hold any character, and leaves none of them behind. The Windows
# packages shipped are the version just built, whatever else lies beside them;
# the scripts that the dist targets run refuse packages older than the
# program, and a web build's source that is not the commit.
#   dev_sh_test.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "${1:?usage: dev_sh_test.sh SOURCE_DIR}")
# shellcheck source=limits.sh
. "$src/tests/limits.sh"
work=$(mktemp -d)
marker=nr-dev-sh-test-$$
cleanup() {
    pkill -f "$marker" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A checkout with dev.sh and what it reads, and a Qt "build" that is instant.
# Its path has a space and a quote, as a teacher's folder may.
checkout="$work/Mrs O'Brien's checkout"
mkdir -p "$checkout/tests/web" "$checkout/tests/windows"
cp "$src/dev.sh" "$checkout/"
# The waits with a limit, and what the Windows build's show when one runs out.
cp "$src/tests/limits.sh" "$checkout/tests/"
cp "$src/tests/windows/wine-processes.sh" "$checkout/tests/windows/"
cp -r "$src/packaging" "$src/.ci" "$checkout/"
# It takes STUB_QT_SECONDS, as a process findable by the marker.
cat >"$checkout/packaging/qt/build-qt.sh" <<EOF
#!/usr/bin/env bash
[ "\${STUB_QT_SECONDS:-0}" = 0 ] || (exec -a $marker-qt sleep "\$STUB_QT_SECONDS")
[ -z "\${STUB_QT_FAILS:-}" ] || { echo "\$1" >>"\$NUMBER_RACE_CACHE/built"; exit 1; }
mkdir -p "\$2/bin" && touch "\$2/bin/qt-cmake" && chmod +x "\$2/bin/qt-cmake"
echo "\$1" >>"\$NUMBER_RACE_CACHE/built"
EOF

bin=$work/bin
mkdir -p "$bin"
stub() {  # stub NAME BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# Every package is installed; the Qt version is any.
stub dpkg-query 'case "$*" in *Status*) echo "install ok installed" ;; *) echo "6.4.2+dfsg-10" ;; esac'
# Configuring a preset leaves its tree's cache, as CMake's does. The dist
# targets run their real scripts, with what packaging/CMakeLists.txt and
# packaging/web/CMakeLists.txt give them; the package target has packed
# already (below).
real_cmake=$(command -v cmake)
stub cmake "real_cmake=$(printf %q "$real_cmake")"'
preset_dir() { case $1 in linux) echo build ;; asan) echo build-asan ;; *) echo "build-$1" ;; esac; }
if [ "$1" = --preset ]; then
    mkdir -p "$(preset_dir "$2")" && echo "CMAKE_PROJECT_VERSION:STATIC=1.0.0" >"$(preset_dir "$2")/CMakeCache.txt"
elif [ "$1 $2" = "--build --preset" ] && [ "$4 $5" = "--target dist" ]; then
    dir=$PWD/$(preset_dir "$3")
    case $3 in
    linux) exec "$real_cmake" -D cpack=cpack -D "build=$dir" -P packaging/linux/dist.cmake ;;
    windows) exec "$real_cmake" -D "exe=$dir/number-race.exe" -D strip=x86_64-w64-mingw32-strip \
        -D "package=$dir/number-race-1.0.0-win64" -D "dist=$dir/dist" -P packaging/windows/dist.cmake ;;
    web) exec "$real_cmake" -D "source=$PWD" -D "git=$(command -v git)" -D "site=$dir/site" \
        -D "single=$dir/number-race.html" -D "program=$dir/ui/number-race.js" -D "build=$dir" -D version=1.0.0 \
        -P packaging/web/dist.cmake ;;
    esac
fi'
# A .deb is named after the Debian it is made on.
stub cpack '[ "$1 $2 $3" != "-G DEB -B" ] || { mkdir -p "$4" && touch "$4/number-race_1.0.0+deb12_amd64.deb"; }'
stub dpkg-deb 'name=${2##*/} && name=${name#*_} && echo "${name%%_*}"'
# It notes the mirror it was given.
stub debootstrap 'mkdir -p "$3" && echo "$4" >>"$NUMBER_RACE_CACHE/mirrors"'
# CI's runs as root.
stub id 'echo 0'
stub wineboot 'exit 0'
stub x86_64-w64-mingw32-strip 'touch "$2"'
stub emcc 'echo "emcc 3.1.6"'
stub npm 'exit 0'
# What CI starts in the background, as a list of the commands it lowers.
stub nice 'mkdir -p "$NUMBER_RACE_CACHE" && echo "$*" >>"$NUMBER_RACE_CACHE/lowered"; exec /usr/bin/nice "$@"'
# The tests pass unless told otherwise.
stub ctest 'exit "${STUB_CTEST_STATUS:-0}"'
# A long-lived server, as Xvfb and Wine's server are, findable by the marker.
stub server "exec -a $marker-\$1 sleep 600"
stub Xvfb '[ -z "${STUB_XVFB_FAILS:-}" ] || { echo "Fatal server error: no screens found" >&2; exit 1; }
echo 99 >&3; exec server xvfb'
# Wine's first program starts its server, which lingers after it, unless this
# run plays the server that has already quit by the end.
stub wine '
pidfile=$WINEPREFIX/server.pid
if [ "${STUB_WINESERVER_LINGERS:-1}" = 1 ] && ! kill -0 "$(cat "$pidfile" 2>/dev/null)" 2>/dev/null; then
    server wineserver </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
fi'
# As the real one: --kill fails when there is no server to kill; --persistent
# starts one that lasts until it is ended (unless this run plays the server
# that has already quit by the end).
stub wineserver '
pidfile=$WINEPREFIX/server.pid
if [ "$1" = --persistent ]; then
    if [ "${STUB_WINESERVER_LINGERS:-1}" = 1 ]; then
        server wineserver </dev/null >/dev/null 2>&1 &
        echo $! >"$pidfile"
    fi
    exit 0
fi
pid=$(cat "$pidfile" 2>/dev/null) || exit 1
rm -f "$pidfile"
case $1 in
--kill) kill "$pid" 2>/dev/null ;;
--wait) while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done ;;
esac'

# This machine is Debian 12, where ./dev.sh debian is made to run.
printf 'ID=debian\nVERSION_ID="12"\nPRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\n' >"$work/os-release"
export NUMBER_RACE_OS_RELEASE=$work/os-release
# Inside Debian 13's tree the tests pass unless told otherwise, and the
# package is made; the packages install, play and purge. The cross tree's
# builds run here, with the stand-ins: its packages are all there.
mkdir -p "$checkout/tests/debian"
cat >"$checkout/tests/debian/in_tree.sh" <<'EOF'
#!/usr/bin/env bash
while [ "${1:-}" = --own-path ] || [ "${1:-}" = --pass ]; do shift 2; done
shift
case "$*" in
*build-debian13*ctest*)
    [ "${STUB_CTEST_STATUS:-0}" = 0 ] || exit "$STUB_CTEST_STATUS"
    mkdir -p build-debian13/dist && touch build-debian13/dist/number-race_1.0.0+deb13_amd64.deb ;;
*apt-get*) ;;
*) exec "$@" ;;
esac
EOF
printf '#!/bin/sh\n' >"$checkout/tests/debian/try_package.sh"
chmod +x "$checkout/tests/debian/in_tree.sh" "$checkout/tests/debian/try_package.sh"

# What the Windows build would have made, the packages after the program,
# and a Wine prefix already set up.
out=$checkout/build-windows
mkdir -p "$out/wine"
touch -d '1 hour ago' "$out/number-race.exe"
touch "$out/wine/.fonts-mapped" \
    "$out/number-race-1.0.0-win64.exe" "$out/number-race-1.0.0-win64.zip" "$out/number-race-1.0.0-win64.msi"
# And the packages of the version before, still lying there: they must not ship.
touch "$out/number-race-0.9.0-win64.exe" "$out/number-race-0.9.0-win64.zip" "$out/number-race-0.9.0-win64.msi"
# What the web build would have made, the page assembled after the program.
web=$checkout/build-web
mkdir -p "$web/site" "$web/ui"
touch -d '1 hour ago' "$web/ui/number-race.js"
touch "$web/site/index.html" "$web/number-race.html"
# The game that ./dev.sh play starts ends with the status it is told.
mkdir -p "$checkout/build/ui"
printf '#!/bin/sh\nexit "${STUB_GAME_STATUS:-0}"\n' >"$checkout/build/ui/number-race"
chmod +x "$checkout/build/ui/number-race"

# The checkout as git sees it: none (no git at all), clean, or with a change
# to a tracked file that is not committed.
git_tree() {  # git_tree none|clean|changed
    rm -rf "$checkout/.git"
    [ "$1" != none ] || return 0
    git -C "$checkout" init -q
    git -C "$checkout" add dev.sh packaging .ci tests
    git -C "$checkout" -c user.name=test -c user.email=test@example.org commit -q -m checkout
    [ "$1" != changed ] || echo "// not committed" >>"$checkout/packaging/web/page.js"
}

failures=0
# command, ctest's status, whether Wine's server is still up at the end,
# the game's status, the checkout as git sees it, the expected exit status
# ("non-zero" for any failure).
cases=(
    "windows 0 1 - - 0"
    "windows 0 0 - - 0"
    "windows 8 1 - - non-zero"
    "windows 8 0 - - non-zero"
    "test 0 - - - 0"
    "test 8 - - - non-zero"
    "debian 0 - - - 0"
    "debian 8 - - - non-zero"
    "play - - 0 - 0"
    "play - - 3 - non-zero"
    "web 0 - - clean 0"
    "web 8 - - clean non-zero"
    "web 0 - - changed non-zero"
    "web 0 - - none non-zero"
)
for c in "${cases[@]}"; do
    read -r command ctest_status lingers game_status tree expected <<<"$c"
    rm -rf "$out/dist" "$web/dist"
    git_tree "${tree/-/none}"
    status=0
    limited 120 "./dev.sh $command" env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" DISPLAY=:99 \
        STUB_CTEST_STATUS="${ctest_status/-/0}" STUB_WINESERVER_LINGERS="${lingers/-/1}" \
        STUB_GAME_STATUS="${game_status/-/0}" \
        "$checkout/dev.sh" "$command" </dev/null >"$work/log" 2>&1 || status=$?
    left=$(pgrep -af "$marker" || true)
    verdict=ok
    if [ "$expected" = 0 ] && [ "$status" != 0 ]; then
        verdict="exited $status though everything passed"
    elif [ "$expected" != 0 ] && [ "$status" = 0 ]; then
        verdict="exited 0 though a test failed or it had to refuse"
    elif [ -n "$left" ]; then
        verdict="left running: $left"
    elif [ "$command" = windows ] && [ "$ctest_status" != 0 ] && [ -e "$out/dist" ]; then
        verdict="filled dist/ though a test failed"
    elif [ "$command" = windows ] && [ "$expected" = 0 ] &&
        [ "$(cd "$out/dist" 2>/dev/null && ls | tr '\n' ' ')" != "number-race-1.0.0-win64.exe number-race-1.0.0-win64.msi number-race-1.0.0-win64.zip number-race.exe " ]; then
        verdict="dist/ holds $(cd "$out/dist" 2>/dev/null && ls | tr '\n' ' '), not this version's program and three packages"
    elif [ "$command" = web ] && [ "$expected" = 0 ] &&
        ! tar -tzf "$web/dist/number-race-1.0.0-source.tar.gz" 2>/dev/null | grep -x 'number-race-1.0.0/dev.sh' >/dev/null; then
        verdict="left no source archive of the commit named after the version"
    elif [ "$command" = web ] && [ "$expected" != 0 ] && [ -e "$web/dist" ]; then
        verdict="filled dist/ though it must not ship"
    elif [ "$command" = web ] && [ "$tree" != clean ] && ! grep -q 'source archive' "$work/log"; then
        verdict="failed without saying that the source archive cannot match"
    fi
    if [ "$verdict" != ok ]; then
        echo "FAIL ./dev.sh $command (ctest $ctest_status, Wine's server lingers: $lingers, game $game_status, git: $tree): $verdict"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
        pkill -f "$marker" 2>/dev/null || true
    fi
done

# The dist targets, run by hand, refuse to ship what is not what was built
# and tested: packages packed before the program was last built, a page
# assembled before it, a source tree that differs from its commit.
refusals=(
    "windows build-windows/number-race.exe clean packed.before"
    "web build-web/ui/number-race.js clean assembled.before"
    "web - changed source.archive"
)
for r in "${refusals[@]}"; do
    read -r preset newer tree says <<<"$r"
    rm -rf "$out/dist" "$web/dist"
    git_tree "$tree"
    [ "$newer" = - ] || touch "$checkout/$newer"
    status=0
    # CMake wraps its messages.
    (cd "$checkout" && limited 60 "the $preset dist target" env PATH="$bin:$PATH" \
        cmake --build --preset "$preset" --target dist) </dev/null >"$work/log" 2>&1 || status=$?
    [ "$newer" = - ] || touch -d '1 hour ago' "$checkout/$newer"
    if [ "$status" = 0 ] || [ -e "$out/dist" ] || [ -e "$web/dist" ] || ! tr -s ' \n' '  ' <"$work/log" | grep -q "${says//./ }"; then
        echo "FAIL the $preset dist target ($newer newer, git: $tree): exited $status," \
            "$( [ -e "$out/dist" ] || [ -e "$web/dist" ] && echo filled || echo left no) dist/," \
            "and did not say '${says//./ }'; its output:"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    fi
done

# A static Qt is built once and kept; a change to the script that builds it,
# a fix of the target's that it applies, new or changed, or for the web the
# emscripten set-up it builds with, builds it anew.
rebuilds=(
    "windows packaging/qt/build-qt.sh"
    "windows packaging/qt/windows-first-fix.patch"
    "web packaging/qt/build-qt.sh"
    "web packaging/qt/web-touch.patch"
    "web packaging/qt/web-new-fix.patch"
    "web packaging/web/emsdk-env.sh"
)
builds() { grep -c "^$1\$" "$work/cache/built" 2>/dev/null || true; }
for r in "${rebuilds[@]}"; do
    read -r command file <<<"$r"
    rm -rf "$work/cache"
    counts=()
    for step in first again changed; do
        if [ "$step" = changed ]; then
            rm -f "$work/unchanged"
            [ ! -e "$checkout/$file" ] || cp "$checkout/$file" "$work/unchanged"
            echo "# changed" >>"$checkout/$file"
        fi
        git_tree clean
        limited 120 "./dev.sh $command" env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" DISPLAY=:99 \
            "$checkout/dev.sh" "$command" </dev/null >"$work/log" 2>&1 || true
        counts+=("$(builds "$command")")
    done
    if [ -e "$work/unchanged" ]; then mv "$work/unchanged" "$checkout/$file"; else rm "$checkout/$file"; fi
    if [ "${counts[*]}" != "1 1 2" ]; then
        echo "FAIL ./dev.sh $command, $file changed: Qt built ${counts[*]} times in turn, not 1 1 2"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    fi
done
# Two asking for the same Qt at once, as CI's early background build and
# ./dev.sh windows do: it is built once, and the second waits for it.
rm -rf "$work/cache"
pids=()
for _ in 1 2; do
    env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" STUB_QT_SECONDS=1 \
        "$checkout/dev.sh" qt windows </dev/null >>"$work/log" 2>&1 &
    pids+=($!)
done
statuses=()
for pid in "${pids[@]}"; do
    status=0
    wait_limited "$pid" 120 "./dev.sh qt windows" || status=$?
    statuses+=("$status")
done
if [ "${statuses[*]}" != "0 0" ] || [ "$(builds windows)" != 1 ]; then
    echo "FAIL two ./dev.sh qt windows at once: exited ${statuses[*]}, Qt built $(builds windows) times, not once"
    failures=$((failures + 1))
fi
others=1

# The static Qt's source is fetched by the source package's version: a
# binNMU's binary version (+b1) names no source.
qtbin=$work/qt-bin
mkdir -p "$qtbin"
printf '#!/usr/bin/env bash\ncase "$*" in *source:Version*) echo 6.4.2+dfsg-10 ;; *) echo 6.4.2+dfsg-10+b1 ;; esac\n' >"$qtbin/dpkg-query"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/apt-get.log"\n[ "$1" != source ]\n' "$work" >"$qtbin/apt-get"
chmod +x "$qtbin/dpkg-query" "$qtbin/apt-get"
# A cache whose path holds a quote, as a teacher's home may: the build's
# folder goes with the script however it ends.
qtcache="$work/Mrs O'Brien's cache"
mkdir -p "$qtcache"
PATH="$qtbin:$PATH" "$src/packaging/qt/build-qt.sh" windows "$qtcache/qt-from-binnmu" >"$work/log" 2>&1 || true
if ! grep -qx -- '-qq qt6-base=6.4.2+dfsg-10' <(sed -n 's/^source //p' "$work/apt-get.log" 2>/dev/null); then
    echo "FAIL build-qt.sh asked apt for another source than qt6-base=6.4.2+dfsg-10:"
    sed 's/^/    /' "$work/apt-get.log" "$work/log"
    failures=$((failures + 1))
elif left=$(find "$qtcache" -mindepth 1 -maxdepth 1 -name 'qt-build.*') && [ -n "$left" ]; then
    echo "FAIL build-qt.sh left its build folder behind in a cache whose path holds a quote: $left"
    sed 's/^/    /' "$work/log"
    failures=$((failures + 1))
fi
others=$((others + 1))

# The Debian trees come from the mirror that the machine's apt uses (deb822
# here, its security archive listed first), or the one named; with none
# named anywhere, ./dev.sh debian says so rather than guess.
apt=$work/apt
mkdir -p "$apt/sources.list.d"
printf 'Types: deb\nURIs: http://security.school.example/debian-security\nSuites: bookworm-security\nComponents: main\n\n' \
    >"$apt/sources.list.d/debian.sources"
printf 'Types: deb\nURIs: http://mirror.school.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\n' \
    >>"$apt/sources.list.d/debian.sources"
mirrors=(
    "- http://mirror.school.example/debian 0"
    "http://proxy.school.example/debian http://proxy.school.example/debian 0"
    "- none non-zero"
)
for m in "${mirrors[@]}"; do
    read -r named expected_mirror expected <<<"$m"
    rm -rf "$work/cache"
    [ "$expected_mirror" != none ] || mv "$apt/sources.list.d/debian.sources" "$work/debian.sources"
    status=0
    limited 120 "./dev.sh debian trees" env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" NUMBER_RACE_APT_DIR="$apt" \
        NUMBER_RACE_DEBIAN_MIRROR="${named/-/}" "$checkout/dev.sh" debian trees </dev/null >"$work/log" 2>&1 || status=$?
    [ "$expected_mirror" != none ] || mv "$work/debian.sources" "$apt/sources.list.d/debian.sources"
    used=$( (sort -u "$work/cache/mirrors" 2>/dev/null || true) | tr '\n' ' ')
    if [ "$expected" = 0 ] && { [ "$status" != 0 ] || [ "$used" != "$expected_mirror " ]; }; then
        echo "FAIL ./dev.sh debian trees, mirror named: $named: exited $status, debootstrap used '$used', not '$expected_mirror'"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    elif [ "$expected" != 0 ] && { [ "$status" = 0 ] || ! grep -q 'names no Debian mirror' "$work/log"; }; then
        echo "FAIL ./dev.sh debian trees with no mirror anywhere: exited $status without saying apt names none"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    fi
    others=$((others + 1))
done

# An X server that does not start: ./dev.sh web fails, says what it saw,
# and leaves no file of its own behind.
mkdir -p "$work/tmp"
git_tree clean
status=0
limited 120 "./dev.sh web" env PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" TMPDIR="$work/tmp" STUB_XVFB_FAILS=1 \
    "$checkout/dev.sh" web </dev/null >"$work/log" 2>&1 || status=$?
left=$(ls -A "$work/tmp")
if [ "$status" = 0 ] || ! grep -q 'waited .* for Xvfb' "$work/log" || ! grep -q 'no screens found' "$work/log" ||
    [ -n "$left" ]; then
    echo "FAIL ./dev.sh web with an X server that does not start: exited $status, left ${left:-nothing} in TMPDIR;" \
        "its output:"
    sed 's/^/    /' "$work/log"
    failures=$((failures + 1))
fi
others=$((others + 1))

# CI's run: it passes when all passes; when a step fails it fails, and the
# Qt builds it started in the background stop with it; a Qt whose build
# failed in the background is not built a second time.
runs=(
    "0 - 0"
    "8 - non-zero"
    "0 fails non-zero"
)
for r in "${runs[@]}"; do
    read -r ctest_status qt expected <<<"$r"
    rm -rf "$work/cache" "$out/dist" "$web/dist"
    git_tree clean
    status=0
    limited 120 ".ci/run" env -u DISPLAY PATH="$bin:$PATH" NUMBER_RACE_CACHE="$work/cache" STUB_CTEST_STATUS="$ctest_status" \
        STUB_QT_SECONDS=$((ctest_status ? 600 : 1)) STUB_QT_FAILS="${qt/-/}" \
        "$checkout/.ci/run" </dev/null >"$work/log" 2>&1 || status=$?
    # The background's group is told to stop as the run ends.
    sleep 0.5
    left=$(pgrep -af "$marker" || true)
    if { [ "$expected" = 0 ] && [ "$status" != 0 ]; } || { [ "$expected" != 0 ] && [ "$status" = 0 ]; }; then
        echo "FAIL .ci/run with ctest $ctest_status: exited $status"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    elif [ -n "$left" ]; then
        echo "FAIL .ci/run with ctest $ctest_status left running: $left"
        failures=$((failures + 1))
        pkill -f "$marker" 2>/dev/null || true
    elif ! grep -qxF -- "-n 19 $checkout/.ci/../dev.sh qt windows" "$work/cache/lowered" 2>/dev/null ||
        ! grep -qxF -- "-n 19 $checkout/.ci/../dev.sh debian trees" "$work/cache/lowered"; then
        echo "FAIL .ci/run with ctest $ctest_status did not start the Windows Qt's build and the Debian trees in the background"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    elif [ "$qt" = fails ] && [ "$(builds windows)" != 1 ]; then
        echo "FAIL .ci/run built the failing Windows Qt $(builds windows) times, not once"
        sed 's/^/    /' "$work/log"
        failures=$((failures + 1))
    fi
    others=$((others + 1))
done
echo "$((${#cases[@]} + ${#refusals[@]} + ${#rebuilds[@]} + others - failures)) passed, $failures failed"
[ "$failures" = 0 ]
