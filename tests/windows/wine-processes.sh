#!/usr/bin/env bash
# What a wait on Wine that ran out saw: the processes of one Wine prefix
# (WINEPREFIX, or the one given), the server among them, each with how long it
# has run, what it runs and where its output goes (a pipe that a test's
# runner reads is held open by whoever has it).
#   wine-processes.sh [PREFIX]
prefix=${1:-${WINEPREFIX:?no WINEPREFIX and no prefix given}}
found=0
for dir in /proc/[0-9]*; do
    case $(readlink "$dir/exe" 2>/dev/null) in
    */wine64 | */wine | */wineserver64 | */wineserver | */wine64-preloader | */wine-preloader) ;;
    *) continue ;;
    esac
    tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    pid=${dir#/proc/}
    line=$(ps -o pid=,ppid=,stat=,etime=,args= -p "$pid") || continue
    echo "    $line  [out: $(readlink "$dir/fd/1" 2>/dev/null || echo none), err: $(readlink "$dir/fd/2" 2>/dev/null || echo none)]"
    found=$((found + 1))
done
((found)) || echo "    none"
