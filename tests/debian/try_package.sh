#!/usr/bin/env bash
# A .deb as a user gets it, in a fresh Debian of the release it is built for:
#     try_package.sh BASE_TREE DEB LAYOUT_JSON [APT_ARCHIVES]
# BASE_TREE, a minimal tree from debootstrap, is copied and stays as it was.
# In the copy apt installs the package and what it depends on, from the
# mirror; the installed game opens on a private X screen, plays a whole race
# and closes with status 0 (tests/e2e/run_e2e.sh); apt purges it, and every
# file of the system is as it was before, apt's and dpkg's own records aside.
# APT_ARCHIVES, if given, keeps the downloaded packages between runs. As root.
set -euo pipefail
usage="usage: try_package.sh BASE_TREE DEB LAYOUT_JSON [APT_ARCHIVES]"
base=${1:?$usage}
deb=$(realpath "${2:?$usage}")
layout=$(realpath "${3:?$usage}")
archives=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
name=$(dpkg-deb -f "$deb" Package)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
cp -a "$base" "$root"
cp "$deb" "$root/tmp/"
in_root() { "$here/in_tree.sh" "$root" "$@"; }
apt_in_root() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o Dpkg::Use-Pty=0 "$@" >>"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; echo "FAIL: apt-get $*" >&2; exit 1; }
}

# Every file of the system with its type, mode, size and target; not the
# package manager's records and caches, logs, or what only lives while it runs.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp \
        -o -path ./src -o -path ./root -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
        -o -path ./var/log \) -prune -o -printf '%p %y %m %s %l\n' | LC_ALL=C sort)
}

[ -z "$archives" ] || { mkdir -p "$archives"; find "$archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +; }
apt_in_root update
# apt, as a user would run it: what the package depends on comes from the mirror.
apt_in_root install --no-install-recommends "/tmp/${deb##*/}"
[ -z "$archives" ] || find "$root/var/cache/apt/archives" -name '*.deb' -exec cp -t "$archives" {} +
# The system with all that the game needs, but not the game.
in_root dpkg --purge "$name" >>"$work/apt.log"
snapshot >"$work/before"

in_root dpkg -i "/tmp/${deb##*/}" >>"$work/apt.log"
echo "Installed $(in_root dpkg-query -W -f='${Package} ${Version}' "$name") in a fresh $(. "$root/etc/os-release" && echo "$PRETTY_NAME")"
NUMBER_RACE_LAYOUT=$layout E2E_SESSION=race "$here/../e2e/run_e2e.sh" "$here/in_tree.sh" "$root" /usr/games/number-race

apt_in_root purge "$name"
status=$(in_root dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || { echo "FAIL: after apt-get purge, $name is '$status'" >&2; exit 1; }
snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/left"; then
    echo "FAIL: installing, playing and purging $name changed these files:" >&2
    sed -n '3,$p' "$work/left" | grep '^[-+]' >&2
    exit 1
fi
echo "Purged $name: the system is as it was before."
