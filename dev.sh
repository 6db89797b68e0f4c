#!/usr/bin/env bash
# The one entry for people and CI:
#   ./dev.sh play   install what is missing, build, start the game
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh windows   cross-build number-race.exe, its installer, ZIP and MSI,
#                   and test them under Wine (builds a static Qt for Windows once)
#   ./dev.sh web    build the page that plays the game in a browser, and test it
#                   in Chromium, Firefox and WebKit (builds a static Qt for
#                   WebAssembly once)
#   ./dev.sh debian  the .debs for Debian 12 (this machine's Qt) and Debian 13
#                   (built and tested in a Debian 13 tree made once), each
#                   installed, played and purged in a fresh Debian of its own
#   ./dev.sh debian trees   make only the Debian trees
#   ./dev.sh qt windows|web   build only that static Qt and print its folder,
#                   which the windows and web presets take from NUMBER_RACE_QT
#                   (CI starts both early, in the background, while the Linux
#                   tests run)
# All are safe to repeat: nothing is installed or rebuilt that is already there.
# The builds are CMakePresets.json's and the packing is theirs (the package
# and dist targets); this script installs what is missing, makes what they
# need, and runs them and the tests in order.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")"
# shellcheck source=tests/limits.sh
. tests/limits.sh

# qt6-wayland: the window on a Wayland desktop; qt6-base-private-dev: Qt's
# per-screen scale for the full-screen start; qt6-l10n-tools and
# qt6-tools-dev: lupdate and lrelease, and their CMake package, for the
# translations; the rest builds and draws the game.
translation_packages=(qt6-l10n-tools qt6-tools-dev)
build_packages=(g++ make cmake qt6-base-dev qt6-base-private-dev qt6-wayland "${translation_packages[@]}"
    libgtest-dev fonts-liberation)
# at-spi2-core, dbus-daemon, dbus-session-bus-common and python3-pyatspi: the
# screen reader's view of the program, in a private session; orca,
# speech-dispatcher (its silent dummy voice), python3-speechd and locales (the
# Russian locale's source): the real screen reader listening. mutter and GNOME
# Shell with Xwayland, GNOME's X settings (gsd-xsettings, read back with xrdb),
# dconf and gsettings for their options, PipeWire and GStreamer for frames,
# and GLib's Python bindings for their D-Bus: GNOME's own desktop, headless.
# KWin with Breeze's title bars, and Wayland's client library, its scanner and
# Plasma's protocols for the tests' fake input: KDE Plasma's, headless.
test_packages=(xvfb python3 python3-xlib desktop-file-utils dpkg-dev file valgrind lintian appstream
    at-spi2-core dbus-daemon dbus-session-bus-common python3-pyatspi
    orca speech-dispatcher python3-speechd locales
    mutter gnome-shell xwayland gnome-settings-daemon x11-xserver-utils dconf-gsettings-backend gsettings-desktop-schemas
    libglib2.0-bin pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
    python3-gi gir1.2-glib-2.0
    kwin-wayland kwin-style-breeze plasma-wayland-protocols libwayland-bin libwayland-dev)

missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || echo "$p"
    done
}

install_missing() {
    local missing lock
    mapfile -t missing < <(missing_packages "$@")
    ((${#missing[@]})) || return 0
    # Two of these at once (CI builds the Qts beside the tests) take turns:
    # apt-get update does not wait for another's lock. The first may have
    # brought some of these already.
    mkdir -p "$cache"
    exec {lock}>"$cache/install.lock"
    wait_lock "$lock" 3600 "$cache/install.lock" "another ./dev.sh installing packages"
    mapfile -t missing < <(missing_packages "$@")
    ((${#missing[@]})) || { exec {lock}>&-; return 0; }
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    limited 1200 "apt-get update" "${sudo[@]}" apt-get update -qq
    # Waits for another apt that holds the lock rather than failing at once.
    DEBIAN_FRONTEND=noninteractive limited 3600 "apt-get install" "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}"
    exec {lock}>&-
}

# The Windows and web builds are made in a Debian 13 tree of their own (the
# cross tree), against static Qts built there from Debian 13's Qt 6.8 LTS
# source, whose build needs the host tools of its own version: that tree's
# Qt, MinGW-w64 and emscripten. The Qt tools make the translations, the
# rest builds and packs: NSIS the installer, wixl and msitools the MSI;
# brotli, fonttools, Liberation and git the page, its fonts and its source.
cross_packages=(cmake ninja-build dpkg-dev xz-utils qt6-base-dev "${translation_packages[@]}"
    g++-mingw-w64-x86-64-posix googletest nsis wixl msitools
    emscripten brotli fonttools fonts-liberation2 git python3)

# What builds are tested with, on this machine: Wine with Liberation for the
# Windows fonts, msitools to read the MSI, liblnk-utils its Start menu
# entries, and the locales that Wine tells the program its language by.
windows_packages=(debootstrap wine wine64 msitools liblnk-utils xvfb python3 python3-xlib fonts-liberation locales)

# The web page's tests: Chromium, Firefox ESR, and WebKit's WebKitWebDriver
# (its MiniBrowser comes with the WebKitGTK library), the last two on an Xvfb
# screen; brotli, the single page's rebuild; locales: the Russian locale's
# source, WebKit's page language.
web_packages=(debootstrap cmake brotli chromium fonts-liberation2 firefox-esr webkit2gtk-driver locales xvfb)

cache=${NUMBER_RACE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/number-race}

# Takes the lock on the open file FD, waiting at most SECONDS for whoever
# holds it; then fails, saying who held it.
wait_lock() {  # wait_lock FD SECONDS FILE WHAT
    flock -w "$2" "$1" && return
    echo "FAIL: waited $2 s for $4 to let go of $3; it was held by:" >&2
    lslocks --noheadings -o PID,COMMAND,PATH 2>/dev/null | grep -F "$3" >&2 || echo "    (no one it can tell)" >&2
    exit 1
}

# Holds PATH.lock, a thing of the cache being made, until the caller closes
# $cache_lock: a second asker for the same thing waits for the first's. A
# static Qt takes an hour or two on a small machine.
lock_cached() {  # lock_cached PATH WHAT
    mkdir -p "$cache"
    exec {cache_lock}>"$1.lock"
    if ! flock -n "$cache_lock"; then
        echo "== $2: waiting for the one already being made" >&2
        wait_lock "$cache_lock" 14400 "$1.lock" "the $2 being made"
    fi
}

# The Debian mirror that this machine's apt uses, from its sources.list or
# the deb822 .sources files beside it: the first archive of a release's own
# packages (security and the like aside). A school's own mirror or proxy then
# serves the trees as well. Prints nothing where apt names none.
apt_mirror() {  # apt_mirror [APT_DIR]
    local dir=${1:-/etc/apt}
    {
        [ ! -f "$dir/sources.list" ] || cat "$dir/sources.list"
        # One-line entries and deb822 stanzas alike, a blank line between files.
        for list in "$dir"/sources.list.d/*.list "$dir"/sources.list.d/*.sources; do
            [ ! -f "$list" ] || { cat "$list"; echo; }
        done
    } | awk '
        function flush() {
            if (types ~ /(^| )deb( |$)/ && uris != "" && suites ~ /(^| )[a-z]+( |$)/ && !found) {
                split(uris, u, " "); print u[1]; found = 1
            }
            types = uris = suites = ""
        }
        /^[[:space:]]*#/ { next }
        /^deb[[:space:]]/ {
            # deb [options] URI SUITE COMPONENT...
            sub(/\[[^]]*\][[:space:]]*/, "")
            if ($3 ~ /^[a-z]+$/ && !found) { print $2; found = 1 }
            next
        }
        /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0; next }
        /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0; next }
        /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0; next }
        /^[[:space:]]*$/ { flush() }
        END { flush() }'
}

# The mirror for the Debian trees: NUMBER_RACE_DEBIAN_MIRROR, else apt's
# (NUMBER_RACE_APT_DIR names another apt folder to read it from).
debian_mirror=${NUMBER_RACE_DEBIAN_MIRROR:-$(apt_mirror "${NUMBER_RACE_APT_DIR:-/etc/apt}")}

# A Debian SUITE of its own, made by debootstrap with PACKAGES installed, kept
# in the cache like the static Qts: another suite, mirror or package list,
# or a change to how a tree is made or entered, makes a new one. As root.
# Prints its folder.
debian_tree() {  # debian_tree SUITE [PACKAGE…]
    local suite=$1 hash tree
    shift
    hash=$({ echo "$suite $debian_mirror"; printf '%s\n' "$@" | LC_ALL=C sort; declare -f debian_tree
        cat tests/debian/in_tree.sh; } | sha256sum | cut -c1-12)
    tree=$cache/debian-$suite-$hash
    lock_cached "$tree" "Debian $suite"
    if [ ! -d "$tree" ]; then
        echo "== Debian $suite: making a tree of its own with debootstrap" >&2
        # In a mount namespace of its own: debootstrap mounts /proc and /sys
        # in the tree, which a kill must not leave behind on this machine.
        rm -rf --one-file-system "$tree.new"
        limited 3600 "debootstrap of Debian $suite" unshare --mount --propagation private -- \
            debootstrap --variant=minbase "$suite" "$tree.new" "$debian_mirror" >"$tree.log" 2>&1 ||
            { tail -n 20 "$tree.log" >&2; exit 1; }
        if (($#)); then
            limited 3600 "the packages of Debian $suite's tree" tests/debian/in_tree.sh "$tree.new" sh -c 'apt-get update -qq &&
                DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" &&
                apt-get clean' - "$@" >>"$tree.log" 2>&1 || { tail -n 20 "$tree.log" >&2; exit 1; }
        fi
        # Only a whole tree takes the name: one cut short is made again.
        mv "$tree.new" "$tree"
    fi
    exec {cache_lock}>&-
    echo "$tree"
}

require_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$0 $1: run it as root (sudo): it makes Debian trees and enters them with chroot." >&2
        exit 1
    fi
}

# Root and a mirror: what making a Debian tree takes.
require_trees() {  # require_trees COMMAND
    require_root "$1"
    if [ -z "$debian_mirror" ]; then
        echo "$0 $1: apt names no Debian mirror (${NUMBER_RACE_APT_DIR:-/etc/apt}/sources.list and" \
            "sources.list.d/); name one in NUMBER_RACE_DEBIAN_MIRROR." >&2
        exit 1
    fi
    install_missing debootstrap >&2
}

# The cross tree, made once. Sets cross_tree.
make_cross_tree() {  # make_cross_tree COMMAND
    require_trees "$1"
    cross_tree=$(debian_tree trixie "${cross_packages[@]}")
}

# Runs COMMAND in the cross tree, in this folder: the checkout and the cache
# are there at their own paths, so that what CMake writes there names the
# same files here, where the tests run. Its root's git reads this checkout
# whoever owns it. NUMBER_RACE_QT and emscripten's
# settings are passed in.
in_cross_tree() {  # in_cross_tree COMMAND [ARG...]
    mkdir -p "$cache"
    tests/debian/in_tree.sh --own-path "$PWD" --own-path "$cache" --pass NUMBER_RACE_QT \
        --pass EMSDK --pass NODE_PATH --pass EMSDK_PYTHON \
        "$cross_tree" sh -c 'cd "$1" && shift &&
            GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$PWD" exec "$@"' - "$PWD" "$@"
}

# A static Qt for TARGET (windows or web), built once from Debian's source and
# kept outside the checkout, so a fresh clone or a new build reuses it. A new Qt
# version, a changed option (comments aside), a change to the script that
# builds it, to any of the target's fixes (every TARGET-*.patch, which that
# script applies) or to what else is named makes a new one. Prints its folder.
static_qt() {  # static_qt TARGET FILE…
    local target=$1 version hash qt patch patches=()
    shift
    version=$(in_cross_tree dpkg-query -W -f='${Version}' qt6-base-dev)
    for patch in packaging/qt/"$target"-*.patch; do
        [ ! -f "$patch" ] || patches+=("$patch")
    done
    # Each patch's name goes in too: a renamed fix applies in another order.
    hash=$({ sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "packaging/qt/$target.options"
        cat packaging/qt/build-qt.sh "$@"
        for patch in "${patches[@]}"; do echo "${patch##*/}"; cat "$patch"; done; } |
        sha256sum | cut -c1-12)
    qt=$cache/qt-${version//[:+~]/_}-$target-static-$hash
    # One build of a Qt at a time: a second asker waits for the first's.
    lock_cached "$qt" "Qt for $target"
    if [ ! -x "$qt/bin/qt-cmake" ]; then
        # Within one CI run, a Qt whose build has failed (in the background,
        # say) is not built again by the step that waits for it: that would
        # only fail again, half an hour later.
        local failed=${NUMBER_RACE_QT_FAILURES:+$NUMBER_RACE_QT_FAILURES/${qt##*/}}
        if [ -n "$failed" ] && [ -e "$failed" ]; then
            echo "Qt for $target: its build failed earlier in this run; see the messages above." >&2
            exit 1
        fi
        in_cross_tree packaging/qt/build-qt.sh "$target" "$qt" >&2 || { [ -z "$failed" ] || touch "$failed"; exit 1; }
    fi
    exec {cache_lock}>&-
    echo "$qt"
}

windows_qt() {
    static_qt windows packaging/windows/mingw-w64.cmake
}

web_qt() {
    static_qt web <(in_cross_tree emcc --version | sed -n 1p) packaging/web/emsdk-env.sh
}

# The windows and web presets take the static Qt from NUMBER_RACE_QT, and
# are built in the cross tree (RUNNER in_cross_tree).
build() {  # build PRESET DIR [RUNNER…] (DIR: the preset's binary folder)
    local preset=$1 dir=$2 fresh=()
    shift 2
    # CMake keeps the Qt it first found: a tree made against another static
    # Qt (new options, new fixes) starts afresh.
    if [ -n "${qt:-}" ] && [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -q "^Qt6_DIR:PATH=$qt/" "$dir/CMakeCache.txt"; then
        fresh=(--fresh)
    fi
    # Configuring every time costs a second and heals a first run that was cut short.
    "$@" cmake --preset "$preset" "${fresh[@]}" >/dev/null
    "$@" cmake --build --preset "$preset" --parallel "$(nproc)"
}

# What to undo when this script ends, however it ends: run last first, each
# whether or not the one before succeeded, and never changing the script's
# own exit status.
cleanups=()
at_exit() { cleanups=("$1" "${cleanups[@]}"); }
run_cleanups() {
    local status=$? cleanup
    set +e
    for cleanup in "${cleanups[@]}"; do
        eval "$cleanup"
    done
    exit "$status"
}
trap run_cleanups EXIT

# The web build ships under the GPL with the game's source beside it, and that
# source is what git archive packs: the commit. So the commit must be what is
# built: a checkout of git, its tracked files as committed (and, given one,
# still the commit that the build began from).
require_committed() {  # require_committed [COMMIT]
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$(pwd -P)" ]; then
        echo "$0 web: this is not a git checkout (or git is missing), so no source archive" \
            "can go beside the web build as its licence promises; build it from a clone." >&2
        exit 1
    fi
    local changed
    changed=$(git status --porcelain --untracked-files=no)
    if [ -n "$changed" ]; then
        echo "$0 web: these files differ from the last commit, so the source archive beside" \
            "the web build would not match the program. Commit or stash them first:" >&2
        echo "$changed" >&2
        exit 1
    fi
    if [ -n "${1:-}" ] && [ "$(git rev-parse HEAD)" != "$1" ]; then
        echo "$0 web: a new commit came while it was building; build it again." >&2
        exit 1
    fi
}

# A private X screen for the tests, gone when this script ends.
start_xvfb() {  # start_xvfb [WIDTHxHEIGHTxDEPTH]
    local display_file
    display_file=$(mktemp)
    at_exit "rm -f $display_file"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$display_file" >"$display_file.log" 2>&1 &
    xvfb_pid=$!
    at_exit "kill $xvfb_pid 2>/dev/null; wait_limited $xvfb_pid 10 Xvfb; rm -f $display_file.log"
    # Xvfb writes its display number once it takes connections.
    xvfb_told() { [ -s "$display_file" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    until_limited 30 "Xvfb to tell its display number" xvfb_told 2>/dev/null || true
    if [ ! -s "$display_file" ]; then
        echo "FAIL: waited up to 30 s for Xvfb to tell its display number; saw it" \
            "$(kill -0 "$xvfb_pid" 2>/dev/null && echo still running || echo end), and its output:" >&2
        cat "$display_file.log" >&2
        exit 1
    fi
    export DISPLAY=:$(cat "$display_file")
}

case "${1:-}" in
play)
    install_missing "${build_packages[@]}"
    build linux build
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "Built build/ui/number-race, but there is no display to show it on." >&2
        exit 1
    fi
    exec build/ui/number-race
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build linux build
    ctest --preset linux --parallel "$(nproc)"
    # Again with AddressSanitizer and UndefinedBehaviorSanitizer; valgrind,
    # the package, the test of this script, the compile against a Qt in a
    # namespace and the check of the translations, which run nothing built,
    # need no second run (the asan test preset leaves them out).
    build asan build-asan
    ctest --preset asan --parallel "$(nproc)"
    ;;
windows)
    make_cross_tree windows
    install_missing "${windows_packages[@]}"
    qt=$(windows_qt)
    out=build-windows
    # The tests' own Wine, with Liberation standing in for Arial and Times New Roman.
    export WINEPREFIX=$PWD/$out/wine WINEARCH=win64 WINEDEBUG=-all
    # Every wait on Wine has a limit; one that runs out shows the prefix's processes.
    # shellcheck source=tests/limits.sh
    . tests/limits.sh
    limits_saw() {
        echo "  the processes of the Wine prefix:"
        tests/windows/wine-processes.sh
    }
    # A Wine server that lasts until it is ended, holding no one's output.
    # Debian's ends with the last program (-p0), and one that starts while
    # it shuts down keeps it and its services running for ever. Without
    # address randomization, as the programs: some that Wine starts for
    # others take the server's.
    # One left by a run that was stopped halfway goes first: a second server
    # of the prefix would not start (status 2, and not a word).
    start_wine() {
        local status=0
        end_wine || status=$?
        ((status != 124)) || return 124
        status=0
        limited 30 "a Wine server to start" sh -c 'exec "$@" </dev/null >/dev/null 2>&1' - \
            "${fixed_layout[@]}" wineserver --persistent || status=$?
        if ((status != 0)); then
            echo "$0 windows: the Wine server of $WINEPREFIX did not start (status $status); its processes:" >&2
            tests/windows/wine-processes.sh >&2
        fi
        return "$status"
    }
    end_wine() {  # --kill finds none when none has started
        local status=0
        limited 30 "wineserver --kill to end the prefix's processes" sh -c 'exec wineserver --kill 2>/dev/null' ||
            status=$?
        ((status != 124)) || return 124
        limited 30 "the prefix's Wine server to end" sh -c 'exec wineserver --wait 2>/dev/null'
    }
    # Its programs start without address randomization, as the tests' do
    # (tests/windows/wine-run.sh says why): wineboot alone starts dozens.
    fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
    if [ ! -f "$WINEPREFIX/.fonts-mapped" ]; then
        echo "== Windows: preparing the Wine prefix for the tests"
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        start_wine
        # No .NET or browser engine: nothing here needs them.
        WINEDLLOVERRIDES="mscoree,mshtml=" limited 300 "wineboot to make the Wine prefix" \
            "${fixed_layout[@]}" wineboot --init
        for font in "Arial:Liberation Sans" "Times New Roman:Liberation Serif"; do
            limited 60 "wine reg to map ${font%%:*}" "${fixed_layout[@]}" \
                wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%:*}" /d "${font#*:}" /f >/dev/null
        done
        # Its registry is written as the server ends.
        end_wine
        touch "$WINEPREFIX/.fonts-mapped"
    fi

    echo "== Windows: building the game in the cross tree"
    export NUMBER_RACE_QT=$qt
    build windows "$out" in_cross_tree
    echo "== Windows: packing the installer, the ZIP and the MSI"
    in_cross_tree cmake --build --preset windows --target package >"$out/cpack.log" ||
        { cat "$out/cpack.log" >&2; exit 1; }

    echo "== Windows: testing under Wine"
    start_xvfb
    # Wine's services start with its first program and outlive it, holding
    # that program's output open: started here, they hold no test's. The
    # tests that start Wine afresh (fresh-wine.sh) end this server, and may
    # leave none, when --kill finds none.
    at_exit end_wine
    start_wine
    limited 120 "Wine's services to start (wine cmd /c exit)" \
        sh -c 'exec "$@" </dev/null >/dev/null 2>&1' - "${fixed_layout[@]}" wine cmd /c exit
    # A run whose tests fail leaves no dist/ of an earlier one.
    rm -rf "$out/dist"
    ctest --preset windows --parallel "$(nproc)"
    # What a Windows user gets, in one place once it has passed: the program
    # alone, the installer, the ZIP, and the MSI for school IT.
    in_cross_tree cmake --build --preset windows --target dist
    ls -l "$out/dist"
    ;;
web)
    # Before hours of building, not after.
    require_committed
    built=$(git rev-parse HEAD)
    # A node and npm of the machine's own serve as well as Debian's.
    command -v npm >/dev/null || web_packages+=(npm)
    make_cross_tree web
    install_missing "${web_packages[@]}"
    qt=$(web_qt)
    out=build-web
    # shellcheck source=packaging/web/emsdk-env.sh
    . packaging/web/emsdk-env.sh "$PWD/$out"
    echo "== Web: building the game in the cross tree"
    export NUMBER_RACE_QT=$qt
    build web "$out" in_cross_tree
    # The browser driver, from npm, as its lock file says; it brings no browser.
    if [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
        echo "== Web: installing the browser driver"
        (cd tests/web && limited 1200 "npm ci" npm ci --no-audit --no-fund --loglevel=error)
    fi
    echo "== Web: testing in Chromium, Firefox and WebKit"
    # Room for the tests' largest window, 1280 x 800 CSS pixels at two device
    # pixels each, upright too.
    start_xvfb 2600x2600x24
    # A run whose tests fail leaves no dist/ of an earlier one.
    rm -rf "$out/dist"
    ctest --preset web
    # What a school's server gets, once it has passed: the page's files with
    # their packed copies, the one-file page for a disk, and the same in a ZIP
    # with the game's source that the GPL asks for beside them.
    # Again: the tree may have changed while it was building.
    require_committed "$built"
    in_cross_tree cmake --build --preset web --target dist
    ls -l "$out/dist"
    ;;
debian)
    require_trees debian
    # The trees alone (CI makes them in the background, beside the tests).
    if [ "${2:-}" = trees ]; then
        # In the order they are needed.
        debian_tree trixie "${build_packages[@]}" "${test_packages[@]}" >/dev/null
        for suite in bookworm trixie; do debian_tree "$suite" >/dev/null; done
        exit 0
    fi
    install_missing "${build_packages[@]}" dpkg-dev xvfb python3 python3-xlib
    # Debian 12's package from this machine's build, with its Qt. (The test
    # of this script names a release of its own.)
    . "${NUMBER_RACE_OS_RELEASE:-/etc/os-release}"
    if [ "$ID ${VERSION_ID:-}" != "debian 12" ]; then
        echo "$0 debian: Debian 12's package is built on Debian 12; this is $PRETTY_NAME." >&2
        exit 1
    fi
    build linux build
    cmake --build --preset linux --target dist

    # Debian 13's, built and tested against its Qt in a tree of its own. The
    # tests that run nothing of Qt's (this script's, the compile in a
    # namespace) have run on this machine already, and so has the check of
    # the translations, whose .ts files are the form of this machine's lupdate.
    # KWin 6's virtual outputs compose with OpenGL only on a GPU's render
    # node, and without OpenGL KWin takes no screenshots: the KWin table runs
    # against KWin 5.27 alone, and says so here.
    tree=$(debian_tree trixie "${build_packages[@]}" "${test_packages[@]}")
    echo "== Debian 13: building and testing the game against its Qt"
    tests/debian/in_tree.sh "$tree" sh -ec 'cd /src
        cmake -S . -B build-debian13 >/dev/null
        cmake --build build-debian13 --parallel "$(nproc)"
        ctest --test-dir build-debian13 --output-on-failure --parallel "$(nproc)" --exclude-regex "dev_sh|namespace|translations_whole" \
            --label-exclude kwin
        echo "== Debian 13: the KWin table left out: KWin 6 composes without OpenGL here, and takes no screenshots"
        cmake --build build-debian13 --target dist'

    for release in bookworm:build trixie:build-debian13; do
        out=${release#*:}
        echo "== Debian ${release%:*}: the package installed, played and purged"
        tests/debian/try_package.sh "$(debian_tree "${release%:*}")" "$out"/dist/*.deb layout/layout.json \
            "$cache/debian-${release%:*}-archives"
    done
    # The later release's package is the newer: an upgraded system takes it.
    debs=(build/dist/*.deb build-debian13/dist/*.deb)
    versions=("$(dpkg-deb -f "${debs[0]}" Version)" "$(dpkg-deb -f "${debs[1]}" Version)")
    if ! dpkg --compare-versions "${versions[0]}" lt "${versions[1]}"; then
        echo "$0 debian: Debian 12's package ${versions[0]} does not sort before Debian 13's ${versions[1]}" >&2
        exit 1
    fi
    ls -l "${debs[@]}"
    ;;
qt)
    case "${2:-}" in
    windows) make_cross_tree "qt windows" && windows_qt ;;
    web) make_cross_tree "qt web" && web_qt ;;
    *) echo "usage: $0 qt windows|web" >&2; exit 2 ;;
    esac
    ;;
*)
    echo "usage: $0 play|test|windows|web|debian|qt" >&2
    exit 2
    ;;
esac
