# Waits with a limit, for the tests' shell scripts and dev.sh (sourced). Each
# gives up after its limit, says what it waited for and what it saw, and fails:
# a step that hangs must not take a whole CI run with it, and must say where.

# Runs a command for at most SECONDS; then ends it and its children and fails.
#   limited SECONDS WHAT COMMAND...
# WHAT names what was waited for, as in "waited 60 s for WHAT".
limited() {
    local seconds=$1 what=$2 status=0
    shift 2
    # --kill-after: a Windows program under Wine may ignore the first signal.
    # The status is kept, not failed on: under set -e the message must come.
    timeout --kill-after=10 "$seconds" "$@" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "FAIL: waited $seconds s for $what; it was still running ($*)" >&2
    fi
    return "$status"
}

# Waits for a child process of this shell to end, for at most SECONDS; its
# exit status, or 124 with the message when the time ran out (it is killed).
#   wait_limited PID SECONDS WHAT
wait_limited() {
    local pid=$1 seconds=$2 what=$3 deadline
    deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: waited $seconds s for $what (pid $pid) to end; it was still running:" >&2
            ps -o pid=,stat=,etime=,args= --pid "$pid" --ppid "$pid" >&2 2>/dev/null
            # Asked to end first; made to, if it does not within 10 s.
            kill "$pid" 2>/dev/null
            for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null && sleep 0.1; done
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return 124
        fi
        sleep 0.1
    done
    wait "$pid"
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
            return 124
        fi
        sleep 0.1
    done
}
