#!/usr/bin/python3
"""Headless KDE Plasma compositor (KWin on Wayland) for testing number-race by pixels.

Starts a private session bus and `kwin_wayland --virtual --xwayland` with N
outputs side by side, all of one size and scale; grabs an output's frames
through org.kde.KWin.ScreenShot2 (raw pixels through a pipe); gives pointer,
touch and key input through KWin's fake input protocol, by one client
(kwin_fake_input, built with the tests) that stays connected for the whole
session: KWin's seat has a pointer and touch only while one is.

Debian 12 packages (./dev.sh test installs them): kwin-wayland,
kwin-style-breeze (KWin's title bars), xwayland, plasma-wayland-protocols and
libwayland-bin, libwayland-dev (for the input client), dbus-daemon,
python3-gi, python3-xlib.

Try it (coordinates are KWin's global logical ones; frames are device pixels):
  kwin_session.py --fake-input build/tests/kwin/kwin_fake_input --scale 2 \
      'run:PROGRAM --fullscreen' wait:4 shot:0:OUT.png click:320:420 key:F11
"""

import argparse
import os
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
from private_session import PrivateSession, SessionError  # noqa: E402,F401

BTN_LEFT = 272
KEYCODES = {"F11": 87, "ESC": 1, "ENTER": 28, "SPACE": 57, "F1": 59, "F4": 62, "F10": 68,
            "LEFTSHIFT": 42, "LEFTCTRL": 29, "LEFTALT": 56, "LEFTMETA": 125, "Q": 16, "F": 33,
            "LEFT": 105, "RIGHT": 106, "DOWN": 108}
X11_SOCKETS = "/tmp/.X11-unix"  # where every X server's local socket is, by X's own rule
_SHOT = ("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2")
_HERE = os.path.dirname(os.path.abspath(__file__))


class KWinSession(PrivateSession):
    """One headless KWin session. Use as a context manager."""

    NAME = "kwin_session"
    KEEP_VARIABLE = "KWIN_SESSION_KEEP"

    def __init__(self, fake_input, size=(1920, 1080), scale=1, outputs=1, desktop=True, verbose=False):
        self.fake_input_program = fake_input
        self.size = tuple(size)   # logical, of each output
        self.scale = scale
        self.outputs = outputs
        self.desktop = desktop    # a plain desktop window behind everything, as Plasma's
        super().__init__(verbose)
        self.input = None
        self.start_seconds = None
        self.kwin_version = None  # the major one: 5 or 6

    # ---------- life cycle ----------
    def start(self):
        t0 = time.monotonic()
        self.dir = tempfile.mkdtemp(prefix="kwin-session-")
        run = os.path.join(self.dir, "run")
        home = os.path.join(self.dir, "home")
        os.mkdir(run, 0o700)
        os.mkdir(home, 0o700)
        # Nothing of the caller's own desktop reaches the session.
        mine = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                "DESKTOP_SESSION")
        base = {k: v for k, v in os.environ.items()
                if k not in mine and not k.startswith(("QT_", "GDK_", "XCURSOR_", "KWIN_"))}
        base.update(XDG_RUNTIME_DIR=run, HOME=home,
                    XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"),
                    XDG_DATA_HOME=os.path.join(home, ".local/share"),
                    XDG_STATE_HOME=os.path.join(home, ".local/state"),
                    LP_NUM_THREADS="1")  # llvmpipe: keep CPU use modest
        base["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus("dbus", base)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            base["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        os.makedirs(X11_SOCKETS, exist_ok=True)
        if os.stat(X11_SOCKETS).st_uid == os.getuid():
            os.chmod(X11_SOCKETS, 0o1777)
        # Debian's binary carries a file capability (to raise its own limits)
        # that a container may refuse to run: a copy has none.
        kwin = os.path.join(self.dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        kenv = dict(base,
                    # As KWin's own tests run it: screenshots and fake input
                    # for any client, without a desktop file granting them.
                    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
        envfile = os.path.join(self.dir, "client.env")
        # KWin's version from its package (the program answers none without a
        # display): KWin 6 has no activities to leave out.
        try:
            version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "kwin-wayland"], capture_output=True,
                                     text=True, timeout=30).stdout
        except subprocess.TimeoutExpired:
            raise SessionError("waited 30 s for dpkg-query to tell kwin-wayland's version") from None
        if not version:
            raise SessionError("kwin-wayland is not installed (dpkg-query told no version)")
        self.kwin_version = int(version.split(":")[-1].split(".")[0])
        argv = [kwin, "--virtual", "--xwayland", "--no-lockscreen"] + \
            (["--no-kactivities"] if self.kwin_version < 6 else []) + ["--socket", "wayland-nr",
                "--width", str(self.size[0]), "--height", str(self.size[1]),
                "--scale", str(self.scale), "--output-count", str(self.outputs),
                # One command line a program, which KWin splits as a shell would.
                # KWin starts it in a process group of its own, which outlives
                # KWin: it tells its PID, for stop() to end it.
                "--", shlex.join(["sh", "-c", 'echo $$ > "$0.pid" && env -0 > "$0.tmp" && mv "$0.tmp" "$0" && '
                                  'exec sleep 2147483647', envfile])]
        self.session_program = envfile + ".pid"
        self._spawn("kwin", argv, kenv)
        self._wait(lambda: os.path.exists(envfile), 60, "KWin to start its session's program")
        with open(envfile, "rb") as f:
            cenv = dict(kv.split("=", 1) for kv in f.read().decode().split("\0") if "=" in kv)
        self._wait(lambda: self._has_owner(_SHOT[0]), 30, "KWin's name on the session bus")
        self.env = dict(base)
        for k in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"):
            if k in cenv:
                self.env[k] = cenv[k]
        # What Plasma's start tells the programs of its session.
        self.env.update(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true",
                        KDE_SESSION_VERSION=str(self.kwin_version), DESKTOP_SESSION="plasmawayland")
        self._log("client env", {k: self.env.get(k) for k in ("WAYLAND_DISPLAY", "DISPLAY")})
        self._start_input()
        if self.desktop:
            self._start_desktop()
        self.start_seconds = time.monotonic() - t0
        self._log(f"session up in {self.start_seconds:.1f}s")

    def _start_input(self):
        self.input = self._spawn("fake-input", [self.fake_input_program], self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        answer = self._answer(10, "the fake input client to connect")
        if answer != "ready":
            raise SessionError(f"the fake input client answered {answer!r}; see {self.dir}/fake-input.log")

    def _start_desktop(self):
        """Plasma's desktop behind the windows: bare KWin draws nothing there,
        and leaves old pictures about where a window was."""
        self._spawn("desktop", [sys.executable, os.path.join(_HERE, "desktop_window.py")], self.env)
        self._wait(lambda: os.path.exists(os.path.join(self.dir, "desktop.log"))
                   and b"mapped" in open(os.path.join(self.dir, "desktop.log"), "rb").read(),
                   20, "the desktop window to map")

    def _answer(self, timeout, what):
        out = self.input.stdout
        if not select.select([out], [], [], timeout)[0]:
            raise SessionError(f"waited {timeout} s for {what}; it said nothing "
                               f"(running: {self.input.poll() is None})")
        line = out.readline().decode(errors="replace").strip()
        if not line:
            raise SessionError(f"the fake input client ended ({self.input.poll()}) while waiting for {what}")
        return line

    def stop(self):
        """Stop the programs, KWin and the bus."""
        if self.input is not None and self.input.stdin:
            try:
                self.input.stdin.close()
            except OSError:
                pass
        try:
            with open(self.session_program) as f:
                program = int(f.read())
        except (AttributeError, OSError, ValueError):
            program = None  # never started
        super().stop()
        self.input = None
        if program is not None:
            try:
                os.kill(program, signal.SIGKILL)
            except OSError:
                pass  # already ended

    # ---------- D-Bus ----------
    def _wait(self, cond, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            if cond():
                return
            for name, p in self.procs:
                if p.poll() is not None and name in ("kwin", "dbus"):
                    raise SessionError(f"{name} ended ({p.returncode}) while waiting for {what}; "
                                       f"its log: {self.log_tail(name)}")
            if time.monotonic() > deadline:
                raise SessionError(f"waited {timeout} s for {what}; it did not come "
                                   f"(KWin's log: {self.log_tail('kwin')})")
            time.sleep(0.05)

    def log_tail(self, name, chars=1500):
        try:
            with open(os.path.join(self.dir, name + ".log"), errors="replace") as f:
                return f.read()[-chars:]
        except OSError as e:
            return f"(none: {e.strerror})"

    # ---------- outputs ----------
    def output_rect(self, output):
        """Global logical x, y, width, height of an output (side by side, left to right)."""
        return output * self.size[0], 0, self.size[0], self.size[1]

    def frame(self, output, timeout=20):
        """The output's picture as (width, height, RGB bytes, row by row), in device pixels."""
        x, y, w, h = self.output_rect(output)
        r, wfd = os.pipe()
        chunks = []
        reader = threading.Thread(target=lambda: _read_all(r, chunks), daemon=True)
        reader.start()
        fds = Gio.UnixFDList.new()
        fds.append(wfd)
        os.close(wfd)
        try:
            reply, _ = self.bus.call_with_unix_fd_list_sync(
                _SHOT[0], _SHOT[1], _SHOT[2], "CaptureArea",
                GLib.Variant("(iiuua{sv}h)", (x, y, w, h, {"native-resolution": GLib.Variant("b", True),
                                                            "include-cursor": GLib.Variant("b", False),
                                                            "include-decoration": GLib.Variant("b", True)}, 0)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, int(timeout * 1000), fds, None)
        except GLib.Error as e:
            raise SessionError(f"no picture of output {output + 1}: {e.message}") from None
        finally:
            fds = None
        reader.join(timeout)
        if reader.is_alive():
            raise SessionError(f"waited {timeout} s for the picture of output {output + 1} through the pipe; "
                               f"{sum(map(len, chunks))} bytes came")
        (info,) = reply.unpack()
        width, height, stride = info["width"], info["height"], info["stride"]
        data = b"".join(chunks)
        if len(data) < stride * height:
            raise SessionError(f"the picture of output {output + 1} has {len(data)} bytes, "
                               f"not {height} rows of {stride}")
        if stride != width * 4:
            data = b"".join(data[row * stride:row * stride + width * 4] for row in range(height))
        # QImage's 32-bit formats, as little-endian memory: B, G, R, A.
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2:width * height * 4:4], data[1:width * height * 4:4], \
            data[0:width * height * 4:4]
        return width, height, bytes(rgb)

    def screenshot(self, output, path):
        """The output's picture as a PNG file."""
        sys.path.insert(0, os.path.join(_HERE, "..", "e2e"))
        from xdriver import Image
        w, h, rgb = self.frame(output)
        Image(0, 0, w, h, [rgb[y * 3 * w:(y + 1) * 3 * w] for y in range(h)]).save_png(path)
        return path

    # ---------- what a person does ----------
    def _send(self, command):
        try:
            self.input.stdin.write((command + "\n").encode())
            self.input.stdin.flush()
        except (BrokenPipeError, OSError):
            raise SessionError(f"the fake input client has ended ({self.input.poll()}); "
                               f"its log: {self.log_tail('fake-input')}") from None
        answer = self._answer(10, f"KWin to take '{command}'")
        if answer != "ok":
            raise SessionError(f"'{command}': {answer}")

    def move(self, x, y):
        self._send(f"move {x} {y}")

    def click(self, x, y, button=BTN_LEFT, hold=0.08):
        self.move(x, y)
        time.sleep(0.05)
        self._send(f"button {button} 1")
        time.sleep(hold)
        self._send(f"button {button} 0")

    def touches(self, points, hold=0.08):
        """Fingers down on every point at once, then all up."""
        for slot, (x, y) in enumerate(points):
            self._send(f"down {slot} {x} {y}")
        self._send("frame")
        time.sleep(hold)
        for slot in range(len(points)):
            self._send(f"up {slot}")
        self._send("frame")

    def key(self, key, hold=0.05, modifiers=()):
        """A key pressed and released, with the modifier keys named held around it."""
        codes = [KEYCODES[k.upper()] if isinstance(k, str) else int(k) for k in (*modifiers, key)]
        for code in codes:
            self._send(f"key {code} 1")
        time.sleep(hold)
        for code in reversed(codes):
            self._send(f"key {code} 0")


def _read_all(fd, chunks):
    with os.fdopen(fd, "rb") as f:
        while chunk := f.read(1 << 20):
            chunks.append(chunk)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--fake-input", required=True, help="the built kwin_fake_input")
    ap.add_argument("--size", default="1920x1080", help="each output's logical WxH")
    ap.add_argument("--scale", type=float, default=1)
    ap.add_argument("--outputs", type=int, default=1)
    ap.add_argument("--env", action="append", default=[], help="K=V for run:")
    ap.add_argument("steps", nargs="*", help="run:CMD  wait:SECONDS  shot:OUTPUT:FILE  "
                    "move:X:Y  click:X:Y  key:NAME")
    a = ap.parse_args()
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda signum, _frame: sys.exit(128 + signum))
    size = tuple(int(v) for v in a.size.split("x"))
    scale = int(a.scale) if a.scale == int(a.scale) else a.scale
    with KWinSession(a.fake_input, size, scale, a.outputs, verbose=True) as s:
        print(f"started in {s.start_seconds:.1f}s", flush=True)
        env = dict(kv.split("=", 1) for kv in a.env)
        for step in a.steps:
            kind, _, rest = step.partition(":")
            if kind == "run":
                s.launch(shlex.split(rest), env)
            elif kind == "wait":
                time.sleep(float(rest))
            elif kind == "shot":
                out, f = rest.split(":", 1)
                print("shot", s.screenshot(int(out), f), flush=True)
            elif kind in ("click", "move"):
                x, y = rest.split(":")
                getattr(s, kind)(float(x), float(y))
            elif kind == "key":
                s.key(rest)
            else:
                ap.error("unknown step " + step)


if __name__ == "__main__":
    main()
