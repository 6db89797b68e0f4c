#!/usr/bin/env bash
# Runs a command inside a Debian tree made by debootstrap, as root:
#     in_tree.sh TREE COMMAND [ARG...]
# The tree gets /proc, /sys, /dev and a /dev/shm of its own, and the checkout
# this script belongs to at /src. The mounts live in a mount namespace of the
# command's own, so they end with it however it ends, and nothing outside
# sees them. The command takes this process's place (the same PID, its exit
# status), and only DISPLAY and CI come in from outside: an X client inside
# reaches an X server outside through its abstract socket.
set -euo pipefail
tree=$(cd "${1:?usage: in_tree.sh TREE COMMAND [ARG...]}" && pwd)
shift
src=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${NUMBER_RACE_IN_NAMESPACE:-}" ]; then
    NUMBER_RACE_IN_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "$tree" "$@"
fi
mount -t proc proc "$tree/proc"
mount -t sysfs sysfs "$tree/sys"
mount --rbind /dev "$tree/dev"
mount -t tmpfs -o mode=1777 tmpfs "$tree/dev/shm"
mkdir -p "$tree/src"
mount --bind "$src" "$tree/src"
environment=(HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
for name in DISPLAY CI; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
exec chroot "$tree" /usr/bin/env -i "${environment[@]}" "$@"
