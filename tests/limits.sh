# Waits with a limit, for the tests' shell scripts and dev.sh (sourced). Each
# gives up after its limit, says what it waited for and what it saw, and fails:
# a step that hangs must not take a whole CI run with it, and must say where.
#
# A script that knows more to look at when a limit runs out (a Wine prefix's
# processes, a log) defines a function limits_saw, which prints it; it runs
# before anything is ended, so it sees what was still running.

# Runs a command for at most SECONDS; then ends it and its children and fails
# with status 124.
#   limited SECONDS WHAT COMMAND...
# WHAT names what was waited for, as in "waited 60 s for WHAT".
limited() {
    local seconds=$1 what=$2 pid
    shift 2
    # timeout ends the command's whole process group. Its own limit, a little
    # later than ours, is only there should this shell be stopped meanwhile;
    # --kill-after: a Windows program under Wine may ignore the first signal.
    # The command keeps this shell's input (a command put in the background
    # would read none).
    timeout --kill-after=10 "$((seconds + 5))" "$@" <&0 &
    pid=$!
    _wait_until_limit "$pid" "$seconds" "$what ($*)"
}

# Waits for a child process of this shell to end, for at most SECONDS; its
# exit status, or 124 with the message when the time ran out (it is killed).
#   wait_limited PID SECONDS WHAT
wait_limited() {
    _wait_until_limit "$1" "$2" "$3 (pid $1)"
}

_wait_until_limit() {  # _wait_until_limit PID SECONDS WHAT
    local pid=$1 seconds=$2 what=$3 deadline
    deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: waited $seconds s for $what to end; it was still running:" >&2
            _process_tree "$pid" >&2
            if declare -F limits_saw >/dev/null; then
                limits_saw >&2
            fi
            # As timeout does: a Windows program under Wine may ignore the
            # first signal.
            kill "$pid" 2>/dev/null
            for _ in $(seq 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return 124
        fi
        sleep 0.1
    done
    wait "$pid"
}

# A process and all its descendants, one a line.
_process_tree() {  # _process_tree PID
    local pids=$1 next=$1
    while next=$(ps -o pid= --ppid "${next// /,}" 2>/dev/null | xargs) && [ -n "$next" ]; do
        pids+=" $next"
    done
    ps -o pid=,ppid=,stat=,etime=,args= -p "${pids// /,}" 2>/dev/null | sed 's/^/    /'
}

# Waits until a command succeeds, trying every tenth of a second for at most
# SECONDS; then fails, with what the last try printed.
#   until_limited SECONDS WHAT COMMAND...
until_limited() {
    local seconds=$1 what=$2 deadline last
    shift 2
    deadline=$((SECONDS + seconds))
    while ! last=$("$@" 2>&1); do
        if ((SECONDS >= deadline)); then
            echo "FAIL: waited $seconds s for $what; the last look ($*) saw: ${last:-nothing}" >&2
            if declare -F limits_saw >/dev/null; then
                limits_saw >&2
            fi
            return 124
        fi
        sleep 0.1
    done
}
