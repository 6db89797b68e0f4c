#!/usr/bin/python3
"""Headless GNOME (mutter) Wayland session for testing number-race by pixels.

Starts a private session bus, PipeWire, WirePlumber,
`mutter --headless --wayland` with N virtual monitors and GNOME's X settings
daemon; sets scales and the layout mode through
org.gnome.Mutter.DisplayConfig; grabs monitor frames as RGB or PNG through org.gnome.Mutter.ScreenCast + PipeWire (gst-launch-1.0); injects
pointer, touch and key input through org.gnome.Mutter.RemoteDesktop.

Debian 12 packages (./dev.sh test installs them): mutter xwayland
gnome-settings-daemon (gsd-xsettings) x11-xserver-utils (xrdb) pipewire
wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
python3-gi gir1.2-glib-2.0 dbus-daemon libglib2.0-bin (gsettings)
dconf-gsettings-backend gsettings-desktop-schemas; for shot: below, the PNG
encoder of gstreamer1.0-plugins-good too.

Try it (coordinates are the monitor's logical ones; frames are device pixels):
  mutter_session.py --monitor 3840x2160 --scale 2 --layout logical \
      'run:PROGRAM --fullscreen' wait:4 shot:0:OUT.png click:0:320:420 key:F11
Call configure() (--scale/--layout) before launching programs.
"""

import argparse
import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import limits  # noqa: E402
from private_session import PrivateSession, SessionError, _descendants  # noqa: E402,F401

BTN_LEFT = 272
KEYCODES = {"F11": 87, "ESC": 1, "ENTER": 28, "SPACE": 57, "F1": 59, "F4": 62, "F10": 68,
            "LEFTSHIFT": 42, "LEFTCTRL": 29, "LEFTALT": 56, "Q": 16, "LEFT": 105, "RIGHT": 106, "DOWN": 108}
X11_SOCKETS = "/tmp/.X11-unix"  # where every X server's local socket is, by X's own rule
LAYOUT_LOGICAL = 1
LAYOUT_PHYSICAL = 2

_MUTTER = "org.gnome.Mutter"
_DC = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
_RD = ("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
_SC = ("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")


class MutterSession(PrivateSession):
    """One headless mutter session. Use as a context manager."""

    NAME = "mutter_session"
    KEEP_VARIABLE = "MUTTER_SESSION_KEEP"

    def __init__(self, monitors=((1920, 1080),), scale_monitor_framebuffer=False,
                 xwayland=True, cursor_mode=0, verbose=False, shell=False, environment=None):
        self.monitor_sizes = [tuple(m) for m in monitors]
        self.scale_monitor_framebuffer = scale_monitor_framebuffer
        self.xwayland = xwayland
        self.shell = shell  # GNOME Shell itself rather than bare mutter
        self.environment = dict(environment or {})  # for the whole session, compositor included
        self.cursor_mode = cursor_mode  # 0 hidden, 1 embedded, 2 metadata
        super().__init__(verbose)
        self.streams = []        # per monitor: dict(connector, path, node)
        self.rd_session = None
        self.sc_session = None
        self.start_seconds = None

    # ---------- life cycle ----------
    def start(self):
        t0 = time.monotonic()
        self.dir = tempfile.mkdtemp(prefix="mutter-session-")
        run = os.path.join(self.dir, "run")
        home = os.path.join(self.dir, "home")
        os.mkdir(run, 0o700)
        os.mkdir(home, 0o700)
        os.chmod(run, 0o700)
        # Nothing of the caller's own desktop reaches the session: its
        # displays, buses, scales, styles and cursor would change what shows.
        mine = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                "DBUS_SYSTEM_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR")
        base = {k: v for k, v in os.environ.items()
                if k not in mine and not k.startswith(("QT_", "GDK_", "XCURSOR_"))}
        base.update(XDG_RUNTIME_DIR=run, HOME=home,
                    XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"),
                    XDG_DATA_HOME=os.path.join(home, ".local/share"),
                    XDG_STATE_HOME=os.path.join(home, ".local/state"),
                    GSETTINGS_BACKEND="dconf",
                    LP_NUM_THREADS="1")  # llvmpipe: keep CPU use modest
        base.update(self.environment)

        # 1. private session bus
        base["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus("dbus", base)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            base["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        if self.shell:
            # GNOME Shell asks the system bus for logind: a second private bus
            # stands in, on which nobody answers.
            base["DBUS_SYSTEM_BUS_ADDRESS"] = self._start_bus("system-dbus", base)

        # 2. settings before mutter reads them (dconf-service is bus-activated)
        feats = "['scale-monitor-framebuffer']" if self.scale_monitor_framebuffer else "[]"
        limits.run(["gsettings", "set", "org.gnome.mutter", "experimental-features", feats], 30,
            "gsettings to set mutter's experimental features", env=base, check=True)

        # 3. PipeWire + WirePlumber on the same bus
        self._spawn("pipewire", ["pipewire"], base)
        self._wait(lambda: os.path.exists(os.path.join(run, "pipewire-0")),
                   10, "pipewire socket")
        self._spawn("wireplumber", ["wireplumber"], base)

        # 4. mutter; its child writes the environment it gives to clients.
        # Xwayland's socket folder, which a desktop's boot makes (and any X
        # server run before): mutter wants it writable by all, as X servers
        # make it, and makes it otherwise itself.
        if self.xwayland:
            os.makedirs(X11_SOCKETS, exist_ok=True)
            if os.stat(X11_SOCKETS).st_uid == os.getuid():
                os.chmod(X11_SOCKETS, 0o1777)
        envfile = os.path.join(self.dir, "client.env")
        compositor = "gnome-shell" if self.shell else "mutter"
        argv = [compositor, "--headless", "--wayland", "--wayland-display", "wayland-nr"]
        if not self.xwayland:
            argv.append("--no-x11")
        for w_, h_ in self.monitor_sizes:
            argv += ["--virtual-monitor", f"{w_}x{h_}"]
        if self.shell:
            # GNOME Shell runs no program of its own: its Xwayland's command
            # line tells the X display and its authority.
            p = self._spawn("mutter", argv, base)
            self._wait(lambda: self._has_owner("org.gnome.Shell") and self._xwayland_argv(p.pid),
                       90, "GNOME Shell and its Xwayland")
            xargv = self._xwayland_argv(p.pid)
            cenv = {"WAYLAND_DISPLAY": "wayland-nr", "DISPLAY": next(a for a in xargv if a.startswith(":")),
                    "XAUTHORITY": xargv[xargv.index("-auth") + 1]}
        else:
            argv += ["--", "sh", "-c",
                     'env -0 > "$0.tmp" && mv "$0.tmp" "$0" && exec sleep 2147483647', envfile]
            self._spawn("mutter", argv, base)
            self._wait(lambda: os.path.exists(envfile), 60, "mutter client env")
            with open(envfile, "rb") as f:
                cenv = dict(kv.split("=", 1) for kv in f.read().decode().split("\0") if "=" in kv)
        self._wait(lambda: self._has_owner(_SC[0]) and self._has_owner(_RD[0])
                   and self._has_owner(_DC[0]), 30, "mutter D-Bus names")
        self.env = dict(base)
        for k in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"):
            if k in cenv:
                self.env[k] = cenv[k]
        self.env["XDG_SESSION_TYPE"] = "wayland"
        # What GDM tells the programs of a GNOME session.
        self.env["XDG_CURRENT_DESKTOP"] = "GNOME"
        if self.xwayland and not self.shell:
            # GNOME's settings daemon tells X11 programs the scale (Xft.dpi)
            # as it follows mutter's monitors. (GNOME Shell would start it
            # through systemd, which a test's session has not.)
            self._spawn("gsd-xsettings", ["/usr/libexec/gsd-xsettings"], self.env)
            self._wait_x_scale()
        self._log("client env", {k: self.env.get(k) for k in ("WAYLAND_DISPLAY", "DISPLAY")})
        self._start_remote()
        self.start_seconds = time.monotonic() - t0
        self._log(f"session up in {self.start_seconds:.1f}s")

    def _stop_remote(self):
        if self.bus is not None and self.rd_session:
            try:
                self._call(_RD[0], self.rd_session,
                           "org.gnome.Mutter.RemoteDesktop.Session", "Stop", None, timeout=3)
            except Exception:
                pass
        self.rd_session = self.sc_session = None
        self.streams = []

    def stop(self):
        """Stop the programs, mutter, wireplumber, pipewire and the bus."""
        self._stop_remote()
        super().stop()

    def _xwayland_argv(self, pid):
        """The command line of the compositor's Xwayland, once it listens, or None."""
        for child in _descendants(pid):
            try:
                with open(f"/proc/{child}/cmdline", "rb") as f:
                    argv = [a.decode() for a in f.read().split(b"\0") if a]
            except OSError:
                continue
            if argv and os.path.basename(argv[0]) == "Xwayland" and "-auth" in argv:
                display = next((a for a in argv if a.startswith(":")), None)
                if display and os.path.exists(f"{X11_SOCKETS}/X{display[1:]}"):
                    return argv
        return None

    def _call(self, dest, path, iface, method, args, reply=None, timeout=10):
        v = self.bus.call_sync(dest, path, iface, method, args,
                               GLib.VariantType(reply) if reply else None,
                               Gio.DBusCallFlags.NONE, int(timeout * 1000), None)
        return v.unpack() if v is not None else None

    def _wait(self, cond, timeout, what):
        deadline = time.monotonic() + timeout
        ctx = GLib.MainContext.default()
        while True:
            while ctx.iteration(False):
                pass
            if cond():
                return
            for name, p in self.procs:
                if p.poll() is not None and name in ("mutter", "pipewire", "dbus"):
                    raise SessionError(f"{name} exited ({p.returncode}) while waiting "
                                       f"for {what}; {self._log_tail(name)}")
            if time.monotonic() > deadline:
                running = ", ".join(f"{name} {'running' if p.poll() is None else f'ended ({p.returncode})'}"
                                    for name, p in self.procs)
                raise SessionError(f"waited {timeout} s for {what}; saw: {running}; {self._log_tail('mutter')}")
            time.sleep(0.05)

    # ---------- monitors ----------
    def display_state(self):
        return self._call(_DC[0], _DC[1], _DC[0], "GetCurrentState", None)

    def connectors(self):
        serial, monitors, logical, props = self.display_state()
        return [m[0][0] for m in monitors]

    def configure(self, scales=None, layout_mode=None):
        """Apply per-monitor scales (nearest supported) and the layout mode
        (LAYOUT_LOGICAL or LAYOUT_PHYSICAL), monitors side by side, left to
        right in connector order. Temporary (method 1)."""
        serial, monitors, logical, props = self.display_state()
        cur_mode = props.get("layout-mode", LAYOUT_PHYSICAL)
        mode = layout_mode or cur_mode
        if mode != cur_mode and not props.get("supports-changing-layout-mode"):
            raise SessionError("layout mode cannot change: start with "
                               "scale_monitor_framebuffer=True")
        cur_scale = {}
        for lm in logical:
            for monitor_id in lm[5]:
                cur_scale[monitor_id[0]] = lm[2]
        configs, x = [], 0
        for i, (monitor_id, modes, mprops) in enumerate(monitors):
            conn = monitor_id[0]
            m = next((m for m in modes if m[6].get("is-current")), modes[0])
            mode_id, w, supported = m[0], m[1], m[5]
            want = scales[i] if scales else cur_scale.get(conn, 1.0)
            scale = min(supported, key=lambda s: abs(s - want)) if supported else want
            configs.append((x, 0, scale, 0, i == 0, [(conn, mode_id, {})]))
            x += int(round(w / scale)) if mode == LAYOUT_LOGICAL else w
        p = {"layout-mode": GLib.Variant("u", mode)} if props.get(
            "supports-changing-layout-mode") else {}
        # A monitor change can silently stall the monitor streams (seen when
        # switching to the logical layout mode): end the remote desktop
        # session first and start a fresh one on the new configuration.
        self._stop_remote()
        self._call(_DC[0], _DC[1], _DC[0], "ApplyMonitorsConfig",
                   GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, configs, p)))
        time.sleep(0.5)
        self._start_remote()
        if self.xwayland and not self.shell:
            self._wait_x_scale()
        return self.monitor_layout()

    def x_dpi(self):
        """Xft.dpi in the X resources, as X11 programs read it, or None."""
        out = limits.run(["xrdb", "-query"], 10, "xrdb to list the X resources", env=self.env,
                  capture_output=True, text=True).stdout
        for line in out.splitlines():
            name, _, value = line.partition(":")
            if name.strip() == "Xft.dpi":
                return int(value)
        return None

    def x11_scale(self):
        """The scale mutter gives X11 programs: legacy-ui-scaling-factor in its
        display state up to mutter 46 (Debian 12 has 43), later (Debian 13's
        48) the UiScalingFactor of its org.gnome.Mutter.X11, which
        gsd-xsettings reads there."""
        props = self.display_state()[3]
        if "legacy-ui-scaling-factor" in props:
            return int(props["legacy-ui-scaling-factor"])
        return int(self._get_prop("org.gnome.Mutter.X11", "/org/gnome/Mutter/X11", "org.gnome.Mutter.X11",
                                  "UiScalingFactor"))

    def _wait_x_scale(self):
        """Until gsd-xsettings has told X11 programs mutter's scale for them."""
        def told():
            try:
                want = 96 * self.x11_scale()
            except GLib.Error:  # mutter 48 offers its X11 interface a moment after Xwayland is up
                return False
            return self.x_dpi() == want
        self._wait(told, 20, "Xft.dpi at 96 times mutter's scale for X11 programs")

    def monitor_layout(self):
        """[(connector, x, y, scale, phys_w, phys_h)] and the layout mode."""
        serial, monitors, logical, props = self.display_state()
        size = {}
        for monitor_id, modes, mprops in monitors:
            m = next((m for m in modes if m[6].get("is-current")), modes[0])
            size[monitor_id[0]] = (m[1], m[2])
        out = []
        for lm in logical:
            for monitor_id in lm[5]:
                out.append((monitor_id[0], lm[0], lm[1], lm[2]) + size[monitor_id[0]])
        out.sort(key=lambda t: self.connectors().index(t[0]))
        return out, props.get("layout-mode")

    # ---------- remote desktop + screen cast ----------
    def _start_remote(self):
        (self.rd_session,) = self._call(_RD[0], _RD[1], _RD[0], "CreateSession", None, "(o)")
        sid = self._get_prop(_RD[0], self.rd_session,
                             "org.gnome.Mutter.RemoteDesktop.Session", "SessionId")
        (self.sc_session,) = self._call(
            _SC[0], _SC[1], _SC[0], "CreateSession",
            GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", sid)},)),
            "(o)")
        self.streams = []
        for conn in self.connectors():
            (path,) = self._call(
                _SC[0], self.sc_session, "org.gnome.Mutter.ScreenCast.Session",
                "RecordMonitor",
                GLib.Variant("(sa{sv})", (conn, {"cursor-mode": GLib.Variant("u", self.cursor_mode)})),
                "(o)")
            self.streams.append({"connector": conn, "path": path, "node": None})

        def on_signal(conn, sender, path, iface, name, params, *_):
            for s in self.streams:
                if s["path"] == path:
                    s["node"] = params.unpack()[0]
        sub = self.bus.signal_subscribe(None, "org.gnome.Mutter.ScreenCast.Stream",
                                        "PipeWireStreamAdded", None, None,
                                        Gio.DBusSignalFlags.NONE, on_signal)
        self._call(_RD[0], self.rd_session, "org.gnome.Mutter.RemoteDesktop.Session",
                   "Start", None)
        self._wait(lambda: all(s["node"] is not None for s in self.streams), 20,
                   "PipeWireStreamAdded")
        self.bus.signal_unsubscribe(sub)
        # The first event of each virtual device (pointer, keyboard, touch) of
        # a session is dropped: send one of each that does nothing. The touch
        # lands on the top-left pixel of monitor 0, so configure() (which makes
        # a new session) belongs before launching programs.
        self._rd("NotifyPointerMotionRelative", "(dd)", (0.0, 0.0))
        self._rd("NotifyKeyboardKeycode", "(ub)", (KEYCODES["LEFTSHIFT"], True))
        self._rd("NotifyKeyboardKeycode", "(ub)", (KEYCODES["LEFTSHIFT"], False))
        self._rd("NotifyTouchDown", "(sudd)", (self.streams[0]["path"], 0, 0.0, 0.0))
        self._rd("NotifyTouchUp", "(u)", (0,))
        time.sleep(0.3)

    def _get_prop(self, dest, path, iface, prop):
        (v,) = self._call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", (iface, prop)), "(v)")
        return v

    def _rd(self, method, sig, args):
        self._call(_RD[0], self.rd_session, "org.gnome.Mutter.RemoteDesktop.Session",
                   method, GLib.Variant(sig, args) if sig else None)

    def _stream_point(self, monitor, x, y):
        """Monitor logical coordinates -> stream (frame pixel) coordinates."""
        layout, mode = self.monitor_layout()
        scale = layout[monitor][3]
        return self.streams[monitor]["path"], float(x * scale), float(y * scale)

    # ---------- what a person does ----------
    def move(self, monitor, x, y):
        path, sx, sy = self._stream_point(monitor, x, y)
        self._rd("NotifyPointerMotionAbsolute", "(sdd)", (path, sx, sy))

    def click(self, monitor, x, y, button=BTN_LEFT, hold=0.08):
        self.move(monitor, x, y)
        time.sleep(0.05)
        self._rd("NotifyPointerButton", "(ib)", (button, True))
        time.sleep(hold)
        self._rd("NotifyPointerButton", "(ib)", (button, False))

    def touch(self, monitor, x, y, slot=0, hold=0.08):
        path, sx, sy = self._stream_point(monitor, x, y)
        self._rd("NotifyTouchDown", "(sudd)", (path, slot, sx, sy))
        time.sleep(hold)
        self._rd("NotifyTouchUp", "(u)", (slot,))

    def touches(self, monitor, points, hold=0.08):
        """Fingers down on every point at once, then all up."""
        for slot, (x, y) in enumerate(points):
            path, sx, sy = self._stream_point(monitor, x, y)
            self._rd("NotifyTouchDown", "(sudd)", (path, slot, sx, sy))
        time.sleep(hold)
        for slot in range(len(points)):
            self._rd("NotifyTouchUp", "(u)", (slot,))

    def key(self, key, hold=0.05, modifiers=()):
        """A key pressed and released, with the modifier keys named held around it."""
        codes = [KEYCODES[k.upper()] if isinstance(k, str) else int(k) for k in (*modifiers, key)]
        for code in codes:
            self._rd("NotifyKeyboardKeycode", "(ub)", (code, True))
        time.sleep(hold)
        for code in reversed(codes):
            self._rd("NotifyKeyboardKeycode", "(ub)", (code, False))

    def _grab(self, monitor, path, encoder, timeout):
        """The next frame of a monitor, through GStreamer's encoder, into a file."""
        node = self.streams[monitor]["node"]
        cmd = ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "always-copy=true",
               "num-buffers=1", "!", "videoconvert", "!", encoder, "!", "filesink", f"location={path}"]
        try:
            subprocess.run(cmd, env=self.env, check=True, timeout=timeout,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except subprocess.TimeoutExpired as e:
            raise SessionError(f"waited {timeout} s for a frame of monitor {monitor} (PipeWire node {node}); saw "
                               f"GStreamer say: {limits.tail((e.stderr or b'').decode(errors='replace')) or 'nothing'}; "
                               f"{self._log_tail('mutter')}") from None
        except subprocess.CalledProcessError as e:
            raise SessionError(f"no frame from monitor {monitor} (node {node}): "
                               f"{e.stderr.decode(errors='replace').strip()}")

    def screenshot(self, monitor, path, timeout=20):
        """Save the next frame of a monitor as PNG (frame pixels)."""
        self._grab(monitor, path, "pngenc", timeout)
        return path

    def frame(self, monitor, timeout=20):
        """The next frame of a monitor as (width, height, RGB bytes, row by row)."""
        layout, _ = self.monitor_layout()
        width, height = layout[monitor][4], layout[monitor][5]
        path = os.path.join(self.dir, "frame.raw")
        # Four bytes a pixel, which GStreamer never pads, whatever the width.
        self._grab(monitor, path, "video/x-raw,format=BGRx", timeout)
        with open(path, "rb") as f:
            bgrx = f.read()
        if len(bgrx) != width * height * 4:
            raise SessionError(f"a frame of monitor {monitor} has {len(bgrx)} bytes, "
                               f"not {width} x {height} x 4")
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        return width, height, bytes(rgb)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--monitor", action="append", default=[], help="WxH, repeatable")
    ap.add_argument("--scale", type=float, action="append", default=[],
                    help="per monitor, repeatable")
    ap.add_argument("--layout", choices=["logical", "physical"])
    ap.add_argument("--smf", action="store_true",
                    help="enable experimental scale-monitor-framebuffer")
    ap.add_argument("--no-xwayland", action="store_true")
    ap.add_argument("--env", action="append", default=[], help="K=V for --run")
    ap.add_argument("steps", nargs="*", help="run:CMD  wait:SECONDS  shot:MON:FILE  "
                    "click:MON:X:Y  touch:MON:X:Y  key:NAME")
    a = ap.parse_args()
    # SIGTERM/SIGHUP unwind through the with-block so that stop() runs.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda signum, _frame: sys.exit(128 + signum))
    sizes = [tuple(int(v) for v in m.split("x")) for m in a.monitor] or [(1920, 1080)]
    with MutterSession(sizes, scale_monitor_framebuffer=a.smf or a.layout == "logical",
                       xwayland=not a.no_xwayland, verbose=True) as s:
        print(f"started in {s.start_seconds:.1f}s", flush=True)
        if a.scale or a.layout:
            mode = {"logical": LAYOUT_LOGICAL, "physical": LAYOUT_PHYSICAL}.get(a.layout)
            print("layout", s.configure(a.scale or None, mode), flush=True)
        env = dict(kv.split("=", 1) for kv in a.env)
        for step in a.steps:
            kind, _, rest = step.partition(":")
            if kind == "run":
                s.launch(shlex.split(rest), env)
            elif kind == "wait":
                time.sleep(float(rest))
            elif kind == "shot":
                mon, f = rest.split(":", 1)
                print("shot", s.screenshot(int(mon), f), flush=True)
            elif kind in ("click", "touch"):
                mon, x, y = rest.split(":")
                getattr(s, kind)(int(mon), float(x), float(y))
            elif kind == "key":
                s.key(rest)
            else:
                ap.error("unknown step " + step)


if __name__ == "__main__":
    main()
