"""What a headless compositor's session for the tests holds, whichever the
compositor (mutter_session.py, tests/kwin/kwin_session.py): a folder of its
own with the session's runtime folder, home and every program's log, a
private session bus, the programs it started, and their end with all they
left behind. A subclass starts its compositor and knows its D-Bus interfaces.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import time

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import limits  # noqa: E402


class SessionError(RuntimeError):
    pass


def _descendants(pid):
    """All live descendant pids of pid (read from /proc)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for c in children.get(todo.pop(), []):
            out.append(c)
            todo.append(c)
    return out


def _is_zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


class PrivateSession:
    """The programs of one session, each logging to NAME.log in its folder.
    Use as a context manager; KEEP_VARIABLE set in the environment keeps the
    folder after the session, to read the logs."""

    NAME = "session"
    KEEP_VARIABLE = "SESSION_KEEP"

    def __init__(self, verbose=False):
        self.verbose = verbose
        self.dir = None
        self.env = None           # for programs in the session
        self.bus = None
        self.procs = []           # (name, Popen), in start order

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def _log(self, *a):
        if self.verbose:
            print(f"[{self.NAME}]", *a, file=sys.stderr, flush=True)

    def _spawn(self, name, argv, env, stdin=subprocess.DEVNULL, stdout=None, **kw):
        log = open(os.path.join(self.dir, name + ".log"), "wb")
        p = subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout or log,
                             stderr=log if stdout else subprocess.STDOUT,
                             start_new_session=True, **kw)
        log.close()
        self.procs.append((name, p))
        self._log("started", name, p.pid)
        return p

    def _start_bus(self, name, env, timeout=10):
        """A private bus (dbus-daemon with the session's rules); its address."""
        r, w = os.pipe()
        self._spawn(name, ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                           f"--print-address={w}"], env, pass_fds=(w,))
        os.close(w)
        address, deadline = b"", time.monotonic() + timeout
        try:
            while not address.endswith(b"\n"):
                if not select.select([r], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise SessionError(f"waited {timeout} s for {name}'s address; saw: "
                                       f"{address.decode(errors='replace')!r}; {self._log_tail(name)}")
                chunk = os.read(r, 4096)
                if not chunk:
                    raise SessionError(f"{name} ended without an address; {self._log_tail(name)}")
                address += chunk
        finally:
            os.close(r)
        return address.decode().strip()

    def _has_owner(self, name):
        try:
            (has,) = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                                        GLib.VariantType("(b)"), 0, 2000, None).unpack()
            return has
        except GLib.Error:
            return False

    def _log_tail(self, name, lines=20):
        # The session's folder goes with it: the log itself, not where it was.
        return limits.log_tail(os.path.join(self.dir, name + ".log"), lines)

    def stop(self):
        """Ends the bus connection and every program, last started first, each
        with whatever it left behind; then removes the folder."""
        if self.bus is not None:
            try:
                self.bus.close_sync(None)
            except Exception:
                pass
            self.bus = None
        for name, p in reversed(self.procs):
            # The process first (a compositor then stops Xwayland and removes
            # its X lock files itself), then whatever it left behind.
            pids = _descendants(p.pid) + [p.pid]
            try:
                p.terminate()
                p.wait(10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
            for pid in pids:
                try:
                    if not _is_zombie(pid):
                        os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 5
            for pid in pids:
                while time.monotonic() < deadline and os.path.exists(f"/proc/{pid}") and not _is_zombie(pid):
                    time.sleep(0.05)
                if os.path.exists(f"/proc/{pid}") and not _is_zombie(pid):
                    self._log("SIGKILL", name, pid)
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                pass
            if p.stdout:
                p.stdout.close()
        self.procs = []
        if self.dir and not os.environ.get(self.KEEP_VARIABLE):
            shutil.rmtree(self.dir, ignore_errors=True)
        self.dir = None

    def launch(self, argv, env=None, log=None):
        """Starts a program in the session (the compositor's own window
        system unless env says otherwise), in the game's designed Russian,
        whatever the machine's language."""
        e = dict(self.env, LANGUAGE="ru")
        e.update(env or {})
        return self._spawn(log or os.path.basename(argv[0]), list(argv), e)
