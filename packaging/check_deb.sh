#!/usr/bin/env bash
# Makes the .deb from a built tree and checks it as a distribution would:
# lintian finds no error or warning; the program, a valid menu entry with its
# full-screen action, the icons, valid AppStream metadata, the manual pages,
# changelog and copyright are there; it pulls in Qt, the exact Qt ABI its private
# Qt calls need, and the fonts the game asks for.
# usage: check_deb.sh BUILD_DIR [CPACK [CONFIG]]
set -uo pipefail

build=$(cd "${1:?usage: check_deb.sh BUILD_DIR [CPACK [CONFIG]]}" && pwd) || exit 2
cpack=${2:-cpack}
config=${3:-}
# Everything this makes stays in here, inside the build tree.
out=$build/package-check

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file desktop-file-validate:desktop-file-utils \
    lintian:lintian appstreamcli:appstream; do
    command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing (Debian package ${tool#*:})"
done
((failures == 0)) || exit 1

rm -rf "$out"
mkdir -p "$out"
cpack_args=(-G DEB -B "$out")
[ -z "$config" ] || cpack_args+=(-C "$config")
if ! (cd "$build" && "$cpack" "${cpack_args[@]}") >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    echo "FAIL: cpack made no package" >&2
    exit 1
fi

shopt -s nullglob
debs=("$out"/*.deb)
if ((${#debs[@]} != 1)); then
    echo "FAIL: expected one .deb in $out, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "Checking ${deb##*/}"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
expected=(
    ./usr/games/number-race
    ./usr/share/applications/number-race.desktop
    ./usr/share/metainfo/io.github.number_race.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/number-race.svg
    ./usr/share/man/man6/number-race.6.gz
    ./usr/share/man/ru/man6/number-race.6.gz
    ./usr/share/doc/number-race/copyright
    ./usr/share/doc/number-race/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/number-race.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One package name a line, without versions or architecture qualifiers.
depend_names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/:.*//; s/[[:space:]]//g')
for package in libqt6widgets6 fonts-liberation; do
    grep -qxF "$package" <<<"$depend_names" || fail "the package does not depend on $package"
done
# The game uses private Qt API: it must depend on the very Qt version it was
# built against, or a Qt upgrade could stop it at start.
# The installed one: Debian 13 knows libqt6core6 too, as the name its
# libqt6core6t64 replaced.
qt_version=$(dpkg-query -W -f='${db:Status-Status} ${Version}\n' 'libqt6core6*' 2>/dev/null |
    sed -n 's/^installed \([0-9]*:\)\{0,1\}\([^+~-]*\).*/\2/p' | head -n 1)
if ! grep -Eq "(^|, )qt6-base(-private)?-abi \(= ${qt_version//./\\.}\)" <<<"$depends"; then
    fail "the package does not depend on the exact Qt ABI it was built against (qt6-base-abi or qt6-base-private-abi (= $qt_version))"
fi

# lintian at its default level: any error or warning fails. Its log stays
# beside the package for a closer look.
if ! lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1; then
    grep -E '^[EW]: ' "$out/lintian.log" >&2 || cat "$out/lintian.log" >&2
    fail "lintian reports errors or warnings (log: $out/lintian.log)"
fi

# Check the menu entry and the metadata as installed, and that what they name is really there.
root=$out/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/number-race.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects number-race.desktop"
    # Every Exec, the entry's own and its actions', runs the packaged program.
    while read -r program; do
        if [ ! -f "$root/usr/games/$program" ] || [ ! -x "$root/usr/games/$program" ]; then
            fail "the menu entry runs '$program', which the package does not put in /usr/games"
        fi
    done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    # The board is filled, or locked for a lesson, from the menu entry's own
    # actions, without a terminal.
    for action in fullscreen:--fullscreen lesson:--kiosk; do
        runs=$(sed -n "/^\[Desktop Action ${action%%:*}\]/,/^\[/ s/^Exec=//p" "$desktop")
        [ "$runs" = "number-race ${action#*:}" ] ||
            fail "the menu entry's ${action%%:*} action runs '$runs', not 'number-race ${action#*:}'"
    done
    icon=$(sed -n 's/^Icon=//p' "$desktop" | head -n 1)
    if [ -z "$icon" ] || [ ! -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]; then
        fail "the menu entry shows icon '$icon', which the package does not hold"
    fi
fi

metainfo=$root/usr/share/metainfo/io.github.number_race.metainfo.xml
if [ -f "$metainfo" ]; then
    # --no-net: the screenshot's address is not fetched, so the check runs offline.
    appstreamcli validate --no-net --pedantic "$metainfo" ||
        fail "appstreamcli rejects io.github.number_race.metainfo.xml"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    [ -f "$root/usr/share/applications/$launchable" ] ||
        fail "the metadata launches '$launchable', which the package does not hold"
fi

if ((failures > 0)); then
    echo "$failures check(s) of ${deb##*/} failed" >&2
    exit 1
fi
echo "The package is lintian-clean and holds the program, its menu entry, metadata, manual pages and icons."
