# Sourced by the memory check and its own tests, so that what they show of
# valgrind is what the memory check does: need_debug_info PROGRAM, and
# valgrind's command in memcheck=(...). The sourcing script sets $source (the
# top of the checkout) and $log first.

# The program's own code is told by the source files that valgrind names in
# its stacks, which it knows only from debug information. Without it every
# leak would pass as Qt's, and every error unexplained: that is a failure,
# not a skip.
need_debug_info() {
    command -v readelf >/dev/null || { echo "FAIL: readelf not found (Debian package binutils)" >&2; exit 1; }
    if ! readelf --section-headers --wide "$1" 2>/dev/null | grep -q '\.debug_info'; then
        echo "FAIL: $1 has no debug information (no .debug_info section): the memory check tells the" \
             "program's own code by the source files it names. Build with debug information" \
             "(the default build type, RelWithDebInfo, or Debug)." >&2
        exit 1
    fi
}

# Every error valgrind counts (invalid reads and writes, bad frees, values
# used uninitialised, syscalls given unset bytes), after the suppressions,
# makes the program's exit status 99. The leaks are left to own_leaks.sh,
# which tells ours from Qt's and the system's.
memcheck_status=99
memcheck=(valgrind --tool=memcheck --error-exitcode="$memcheck_status" --errors-for-leak-kinds=none
    --track-origins=yes --suppressions="$source/tests/e2e/memcheck.supp" --show-error-list=yes
    --leak-check=full --show-leak-kinds=definite,indirect
    --num-callers=40 --child-silent-after-fork=yes --fullpath-after="$source/" --log-file="$log")
