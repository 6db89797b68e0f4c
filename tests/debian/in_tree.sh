#!/usr/bin/env bash
# Runs a command inside a Debian tree made by debootstrap, as root:
#     in_tree.sh [--own-path DIR]... [--pass NAME]... TREE COMMAND [ARG...]
# The tree gets /proc, /sys, /dev and a /dev/shm of its own, and the checkout
# this script belongs to at /src. --own-path shows DIR inside at the path it
# has outside as well, so that what is built inside (CMake's files name their
# folders) can be run and tested outside. The mounts live in a mount
# namespace of the command's own, so they end with it however it ends, and
# nothing outside sees them. The command takes this process's place (the
# same PID, its exit status), and only DISPLAY, CI and what --pass names come
# in from outside: an X client inside reaches an X server outside through its
# abstract socket.
set -euo pipefail
own_paths=() passed=(DISPLAY CI)
while (($#)); do
    case $1 in
    --own-path) own_paths+=("$(cd "${2:?--own-path DIR}" && pwd -P)"); shift 2 ;;
    --pass) passed+=("${2:?--pass NAME}"); shift 2 ;;
    *) break ;;
    esac
done
tree=$(cd "${1:?usage: in_tree.sh [--own-path DIR]... [--pass NAME]... TREE COMMAND [ARG...]}" && pwd)
shift
src=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${NUMBER_RACE_IN_NAMESPACE:-}" ]; then
    arguments=()
    for dir in "${own_paths[@]}"; do arguments+=(--own-path "$dir"); done
    for name in "${passed[@]}"; do arguments+=(--pass "$name"); done
    NUMBER_RACE_IN_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "${arguments[@]}" "$tree" "$@"
fi
mount -t proc proc "$tree/proc"
mount -t sysfs sysfs "$tree/sys"
mount --rbind /dev "$tree/dev"
mount -t tmpfs -o mode=1777 tmpfs "$tree/dev/shm"
mkdir -p "$tree/src"
mount --bind "$src" "$tree/src"
for dir in "${own_paths[@]}"; do
    mkdir -p "$tree$dir"
    mount --bind "$dir" "$tree$dir"
done
environment=(HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
for name in "${passed[@]}"; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
exec chroot "$tree" /usr/bin/env -i "${environment[@]}" "$@"
