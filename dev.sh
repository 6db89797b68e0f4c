#!/usr/bin/env bash
# The one entry for people and CI:
#   ./dev.sh play   install what is missing, build, start the game
#   ./dev.sh test   install what is missing, build, run every test
# Both are safe to repeat: nothing is installed or rebuilt that is already there.
set -euo pipefail
cd "$(dirname "$0")"

# qt6-wayland: the window on a Wayland desktop; the rest builds and draws the game.
build_packages=(g++ make cmake qt6-base-dev qt6-wayland libgtest-dev fonts-liberation)
# at-spi2-core, dbus-daemon, dbus-session-bus-common and python3-pyatspi: the
# screen reader's view of the program, in a private session.
test_packages=(xvfb python3 libx11-6 libxtst6 desktop-file-utils dpkg-dev file valgrind
    at-spi2-core dbus-daemon dbus-session-bus-common python3-pyatspi)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options…]
    local dir=$1
    shift
    # Configuring every time costs a second and heals a first run that was cut short.
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

case "${1:-}" in
play)
    install_missing "${build_packages[@]}"
    build build
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "Built build/ui/number-race, but there is no display to show it on." >&2
        exit 1
    fi
    exec build/ui/number-race
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build build
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    # Again with AddressSanitizer and UndefinedBehaviorSanitizer; valgrind and
    # the package need no second run.
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DNUMBER_RACE_SANITIZE=ON
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" \
        --label-exclude memcheck --exclude-regex package
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
