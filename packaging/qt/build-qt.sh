#!/usr/bin/env bash
# Builds a static Qt for another platform from Debian's own qtbase source, with
# the host's Qt of the same version as the tools that run during the build.
#   build-qt.sh windows|web PREFIX
# The target's configure options are in TARGET.options beside this script,
# and any fixes of ours to Qt's source in TARGET-*.patch.
# PREFIX appears only when the whole build has succeeded: a failed or cut-off
# run leaves nothing that a later run could mistake for a finished Qt.
set -euo pipefail

# The whole script is read before it runs, so editing it during a build is safe.
build_folder=
main() {
    local here target prefix version work src progress
    here=$(cd "$(dirname "$0")" && pwd)
    target=${1:?usage: build-qt.sh windows|web PREFIX}
    prefix=$(realpath -m "${2:?usage: build-qt.sh windows|web PREFIX}")
    [ -f "$here/$target.options" ] || { echo "build-qt.sh: no options for '$target'" >&2; exit 2; }
    # The source's version, not the binary's: a binNMU (+b1) or a local
    # rebuild of qt6-base has no source package of its own version.
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    mkdir -p "${prefix%/*}"
    work=$(mktemp -d "${prefix%/*}/qt-build.XXXXXX")
    # Through a global: a path may hold any character, a quote too.
    build_folder=$work
    trap 'rm -rf "$build_folder"' EXIT

    step() { echo "== Qt for $target: $*"; }
    fail() { echo "Qt for $target: $* failed; see the messages above." >&2; exit 1; }

    step "fetching the qtbase $version source through apt"
    fetch_source "$work" "$version" || fail "fetching the source"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$src" ] || fail "unpacking the source"
    # Fixes of our own to Qt, for this target only: TARGET-*.patch beside this script.
    local patch
    for patch in "$here/$target"-*.patch; do
        [ -f "$patch" ] || continue
        step "applying $(basename "$patch")"
        patch -d "$src" -p1 --quiet <"$patch" || fail "applying $(basename "$patch")"
    done

    step "configuring"
    local options cmake_args=()
    options=$(sed 's/#.*//' "$here/$target.options")
    case $target in
    windows)
        cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$here/../windows/mingw-w64.cmake")
        ;;
    web)
        # shellcheck source=../web/emsdk-env.sh
        . "$here/../web/emsdk-env.sh" "$work"
        cmake_args=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
        ;;
    esac
    mkdir -p "$work/build"
    # shellcheck disable=SC2086  # split on purpose: a line may hold an option and its value
    (cd "$work/build" && "$src/configure" -prefix "$prefix" -qt-host-path /usr $options \
        -- -G Ninja "${cmake_args[@]}" \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake") >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; fail "configuring"; }

    step "building (about half an hour on two cores)"
    cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 &
    local builder=$! ticks=0
    # The build's log holds ninja's "[N/M]" lines; a word of progress each
    # minute shows a newcomer that the long build is moving.
    while kill -0 "$builder" 2>/dev/null; do
        sleep 5
        if ((++ticks % 12 == 0)); then
            progress=$(tail -c 65536 "$work/build.log" | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 | tr -d '[]')
            [ -z "$progress" ] || step "built step ${progress%/*} of ${progress#*/}"
        fi
    done
    wait "$builder" || { tail -n 40 "$work/build.log" >&2; fail "building"; }

    step "installing"
    local staged=$prefix.partial
    rm -rf "$staged"
    # The prefix is baked into Qt's CMake files, so install there via DESTDIR and move.
    DESTDIR="$staged" cmake --install "$work/build" >/dev/null || fail "installing"
    rm -rf "$prefix"
    mv "$staged$prefix" "$prefix"
    rm -rf "$staged"
    step "done: $prefix"
}

# Fetches Debian's qtbase source of VERSION into WORK through a private apt
# configuration with the source twin of every archive the system already
# uses, so the system's own sources stay as they are.
fetch_source() {
    local work=$1 version=$2 f
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f"
    done >"$work/apt/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
    done
    cat >"$work/apt/apt.conf" <<EOF
APT::Sandbox::User "root";
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/parts";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
EOF
    (export APT_CONFIG=$work/apt/apt.conf && apt-get update -qq && cd "$work" &&
        apt-get source -qq "qt6-base=$version")
}

main "$@"; exit
