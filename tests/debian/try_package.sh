#!/usr/bin/env bash
# A .deb as a user gets it, in a fresh Debian of the release it is built for:
#     try_package.sh BASE_TREE DEB LAYOUT_JSON [APT_ARCHIVES]
# BASE_TREE, a minimal tree from debootstrap, is copied and stays as it was.
# In the copy apt installs what the package depends on, from the mirror;
# then the package itself, as a user would (apt install ./the.deb); the
# installed game, run by a user who is not root, opens on a private X
# screen, plays a whole race and closes with status 0
# (tests/e2e/run_e2e.sh); apt purges it, and every file of the system is as
# it was before the package came, apt's and dpkg's own records aside.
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
trap 'rm -rf --one-file-system "$work"' EXIT
root=$work/root
cp -a "$base" "$root"
cp "$deb" "$root/tmp/"
in_root() { "$here/in_tree.sh" "$root" "$@"; }
apt_in_root() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 "$@" >>"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; echo "FAIL: apt-get $*" >&2; exit 1; }
}

# Every file of the system with its type, mode, owner and target, and what
# every regular file holds; not the package manager's records and caches,
# logs, the player's home, or what only lives while the system runs.
snapshot() {
    local skip=(\( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp -o -path ./src
        -o -path ./root -o -path ./home -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache
        -o -path ./var/log \) -prune -o)
    (cd "$root" && {
        find . -xdev "${skip[@]}" -printf '%p %y %m %u:%g %l\n'
        find . -xdev "${skip[@]}" -type f -print0 | xargs -0 -r md5sum
    } | LC_ALL=C sort)
}

[ -z "$archives" ] || { mkdir -p "$archives"; find "$archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +; }
apt_in_root update
# What the game needs, from the mirror, and a pupil to play it.
apt_in_root satisfy --no-install-recommends "$(dpkg-deb -f "$deb" Depends)"
in_root useradd --create-home --uid 1000 pupil
snapshot >"$work/before"

# apt, as a user would run it; it must need nothing more.
apt_in_root install --no-install-recommends "/tmp/${deb##*/}"
[ -z "$archives" ] || find "$root/var/cache/apt/archives" -name '*.deb' -exec cp -t "$archives" {} +
echo "Installed $(in_root dpkg-query -W -f='${Package} ${Version}' "$name") in a fresh $(. "$root/etc/os-release" && echo "$PRETTY_NAME")"
NUMBER_RACE_LAYOUT=$layout E2E_SESSION=race "$here/../e2e/run_e2e.sh" "$here/in_tree.sh" "$root" \
    setpriv --reuid=1000 --regid=1000 --init-groups env HOME=/home/pupil /usr/games/number-race

apt_in_root purge "$name"
status=$(in_root dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || { echo "FAIL: after apt-get purge, $name is '$status'" >&2; exit 1; }
snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/left"; then
    echo "FAIL: installing, playing and purging $name changed these files:" >&2
    sed -n '3,$p' "$work/left" | grep '^[-+]' >&2
    exit 1
fi
echo "Purged $name: the system is as it was before it came."
