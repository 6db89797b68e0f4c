"""Waits with a limit, for the Python test drivers. Each gives up after its
limit with "waited N s for WHAT; saw: WHAT WAS THERE" and fails: a step that
hangs must not take a whole CI run with it, and must say where."""

import subprocess
import time


class LimitError(Exception):
    """A wait that ran out."""


def expired(seconds, what, seen):
    return LimitError(f"waited {seconds:g} s for {what}; saw: {seen or 'nothing'}")


def until(condition, seconds, what, seen, interval=0.05):
    """condition()'s first true value within seconds; else LimitError with
    seen() (what there was instead) in its message."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise expired(seconds, what, seen())
        time.sleep(interval)


def processes(pid):
    """The process and its children as ps shows them, for a message."""
    ps = subprocess.run(["ps", "-o", "pid=,stat=,etime=,args=", "--pid", str(pid), "--ppid", str(pid)],
                        capture_output=True, text=True, timeout=10)
    return ps.stdout.strip() or f"no process {pid}"


def wait_process(process, seconds, what):
    """The exit status of process (a Popen), which must end within seconds."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        raise expired(seconds, f"{what} to end", "still running:\n" + processes(process.pid)) from None


def stop_process(process, seconds=10):
    """Ends process (a Popen): asked first, killed after seconds; fails if even
    the kill does not end it."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            argv = process.args if isinstance(process.args, (list, tuple)) else [process.args]
            wait_process(process, seconds, f"{argv[0]}, killed,")
    return process.returncode


def run(argv, seconds, what, **options):
    """subprocess.run(argv, **options), for at most seconds."""
    try:
        return subprocess.run(argv, timeout=seconds, **options)
    except subprocess.TimeoutExpired as e:
        said = e.output or e.stderr or b""
        said = said.decode(errors="replace") if isinstance(said, bytes) else said
        raise expired(seconds, what, f"{' '.join(map(str, argv))} still running; its output ends:\n"
                      f"{tail(said)}") from None


def tail(text, lines=30):
    """The last lines of a text."""
    return "\n".join((text or "").splitlines()[-lines:])


def log_tail(path, lines=30):
    """The last lines of a log file, for a message."""
    try:
        with open(path, errors="replace") as f:
            return f"{path} ends:\n{tail(f.read(), lines)}"
    except OSError as e:
        return f"no {path} ({e.strerror})"
