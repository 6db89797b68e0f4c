"""Drive a program's window on an X display, as a person at the screen would.

Built on python-xlib (Debian package python3-xlib) and the XTest extension:
start a private Xvfb, run any command on it (the Linux program, or Wine with
the Windows one), find its window by exact title, read its place and the
colours on screen, click, press keys, and close it the way a window manager's
close button does.

    with Xvfb(1024, 768) as server, Display(server.name) as x, server.program(["number-race"]) as proc:
        win = x.find_window("Найди все числа от 2 до 50", process=proc)
        left, top, width, height = x.window_rect(win)
        x.click(left + 10, top + 10)
        status = x.close_and_wait(win, proc, 10)
"""

import contextlib
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

from Xlib import X, XK, Xatom, error
from Xlib import display as xdisplay
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

from limits import LimitError, stop_process, wait_process


class DriverError(Exception):
    """Something the X server or the program under test did not do as expected."""


def wait_until(condition, timeout, interval=0.05):
    """condition()'s first true value within timeout seconds, else its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def wait_exit(process, timeout):
    """The exit status of process (a Popen), which must end within timeout seconds."""
    try:
        return wait_process(process, timeout, "the program")
    except LimitError as e:
        raise DriverError(str(e)) from None


def hex_colour(rgb):
    return "#{:02X}{:02X}{:02X}".format(*rgb)


class Xvfb:
    """A private X server of its own size, for as long as the with-block lasts.

    Programs started through start() see only this server: no Wayland, no
    session manager, a runtime directory of their own.
    """

    def __init__(self, width=1024, height=768, timeout=10.0):
        self.width, self.height, self.timeout = width, height, timeout
        self.name = None
        self._process = None
        self._dir = None

    def __enter__(self):
        if shutil.which("Xvfb") is None:
            raise DriverError("Xvfb not found (Debian package xvfb)")
        self._dir = tempfile.mkdtemp(prefix="xdriver.")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        log_path = os.path.join(self._dir, "xvfb.log")
        # Xvfb picks a free display itself and writes its number, once it takes
        # connections, to the file descriptor given.
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            self._process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + self.timeout
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    break
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            with open(log_path, errors="replace") as log:
                raise DriverError(f"waited {self.timeout:g} s for Xvfb to take connections; saw its display "
                                  f"number {number!r}, its output:\n{log.read()}")
        self.name = ":" + number.strip().decode()
        os.mkdir(os.path.join(self._dir, "runtime"), 0o700)

    def environment(self):
        # Qt's own choice of platform on this display: xcb on Linux, windows under Wine.
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORM")}
        env.update(DISPLAY=self.name, XDG_RUNTIME_DIR=os.path.join(self._dir, "runtime"))
        # The game in its designed Russian, whatever the machine's language:
        # Qt takes the user's languages from LANGUAGE before LC_ALL, LC_MESSAGES
        # and LANG (which glibc passes over in the C locale, and Qt does not).
        env.update(LANGUAGE="ru")
        return env

    def start(self, argv, extra_env=None, **popen_args):
        """Runs argv (any command: a wrapper such as valgrind or wine may come first)
        on this server; extra_env adds to its environment (WINEPREFIX, say)."""
        env = self.environment()
        env.update(extra_env or {})
        try:
            return subprocess.Popen(list(argv), env=env, **popen_args)
        except OSError as e:
            raise DriverError(f"cannot start {argv[0]!r}: {e}") from None

    @contextlib.contextmanager
    def program(self, argv, extra_env=None):
        """Runs argv on this server for the with-block (see start()); a
        program still running at its end is killed."""
        process = self.start(argv, extra_env)
        try:
            yield process
        finally:
            if process.poll() is None:
                process.kill()
                wait_process(process, 10, f"{argv[0]}, killed,")

    def __exit__(self, *exc):
        if self._process is not None:
            stop_process(self._process)
            self._process = None
        if self._dir is not None:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None


class Image:
    """A rectangle of the screen, copied once, read pixel by pixel as (r, g, b)."""

    def __init__(self, x, y, width, height, rows):
        self.x, self.y, self.width, self.height = x, y, width, height
        self._rows = rows  # one bytes object of r, g, b triples per line

    def pixel(self, x, y):
        """The colour at root coordinates (x, y), which must lie inside the image."""
        i = 3 * (x - self.x)
        return tuple(self._rows[y - self.y][i:i + 3])

    def pixels(self):
        """Every ((x, y), (r, g, b)) of the image."""
        for j, row in enumerate(self._rows):
            for i in range(self.width):
                yield (self.x + i, self.y + j), tuple(row[3 * i:3 * i + 3])

    def save_png(self, path):
        """Writes the image as an 8-bit RGB PNG."""
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        raw = b"".join(b"\0" + row for row in self._rows)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                    + chunk(b"IEND", b""))


class Display:
    """One connection to an X display, with what a scripted user needs."""

    def __init__(self, name=None):
        name = name if name is not None else os.environ.get("DISPLAY", "")
        self.name = name
        try:
            self.dpy = xdisplay.Display(name or None)
        except (error.DisplayError, error.ConnectionClosedError) as e:
            raise DriverError(f"cannot open X display {name!r}: {e}") from None
        if not self.dpy.has_extension("XTEST"):
            raise DriverError(f"X display {name!r} has no XTEST extension, so it cannot be clicked")
        # Errors of requests without a reply arrive later; keep them for _checked().
        self._errors = []
        self.dpy.set_error_handler(lambda err, *_: self._errors.append(err))
        screen = self.dpy.screen()
        self.root = screen.root
        self.screen_width, self.screen_height = screen.width_in_pixels, screen.height_in_pixels
        self._pixel_format = self._read_pixel_format(screen)

    def disconnect(self):
        if self.dpy is not None:
            self.dpy.close()
            self.dpy = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.disconnect()

    def atom(self, name):
        return self.dpy.intern_atom(name)

    # -- windows ---------------------------------------------------------------

    def title(self, win):
        """The window's _NET_WM_NAME (else WM_NAME), or None; also None once the window is gone."""
        try:
            prop = win.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            if prop is None:
                prop = win.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        except error.XError:
            return None
        if prop is None:
            return None
        value = prop.value
        return value.decode("utf-8", errors="replace") if isinstance(value, bytes) else str(value)

    def windows(self):
        """Every window under the root, parents before children."""
        pending = [self.root]
        while pending:
            try:
                children = pending.pop(0).query_tree().children
            except error.XError:  # gone since it was listed
                continue
            yield from children
            pending.extend(children)

    def wm_class(self, win):
        """The window's WM_CLASS, instance and class, or () if it has none."""
        try:
            return win.get_wm_class() or ()
        except error.XError:  # gone since it was listed
            return ()

    def is_viewable(self, win):
        try:
            return win.get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def find_window(self, title, timeout=10.0, process=None, wm_class=None):
        """The first viewable window whose title is exactly title (and, given
        wm_class, that is of that class: from GNOME 44 on, the frame that
        GNOME draws around a window shows the same title).

        Waits up to timeout seconds; gives up early if process (a Popen) ends.
        """
        seen = set()

        def look():
            for win in self.windows():
                name = self.title(win)
                if name is None:
                    continue
                seen.add(name)
                if name == title and self.is_viewable(win) and (wm_class is None or wm_class in self.wm_class(win)):
                    return win
            if process is not None and process.poll() is not None:
                raise DriverError(f"the program ended (status {process.returncode}) "
                                  f"before showing a window titled {title!r}")
            return None

        found = wait_until(look, timeout)
        if not found:
            titles = ", ".join(repr(t) for t in sorted(seen)) or "none"
            raise DriverError(f"waited {timeout:g} s for a viewable window titled {title!r}; "
                              f"saw windows titled: {titles}")
        return found

    def window_rect(self, win):
        """(left, top, width, height) of the window's inside, in root coordinates."""
        try:
            geometry = win.get_geometry()
            origin = self.root.translate_coords(win, 0, 0)
        except error.XError:
            raise DriverError(f"window 0x{win.id:x} is gone") from None
        return origin.x, origin.y, geometry.width, geometry.height

    def wm_protocols(self, win):
        """The names of the ICCCM protocols the window takes part in."""
        try:
            return [self.dpy.get_atom_name(a) for a in win.get_wm_protocols()]
        except error.XError:
            return []

    def close(self, win):
        """Asks the window to close, as a window manager's close button does."""
        message = xevent.ClientMessage(
            window=win, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._checked(lambda: win.send_event(message, event_mask=X.NoEventMask),
                      f"cannot send WM_DELETE_WINDOW to window 0x{win.id:x}")

    def close_and_wait(self, win, process, timeout):
        """Closes the window as a window manager would; the program's exit status."""
        self.close(win)
        return wait_exit(process, timeout)

    # -- the screen ------------------------------------------------------------

    def _read_pixel_format(self, screen):
        depth = screen.root_depth
        bits = next(f.bits_per_pixel for f in self.dpy.display.info.pixmap_formats if f.depth == depth)
        pad = next(f.scanline_pad for f in self.dpy.display.info.pixmap_formats if f.depth == depth)
        visual = next(v for d in screen.allowed_depths for v in d.visuals if v.visual_id == screen.root_visual)
        if bits not in (16, 24, 32):
            raise DriverError(f"cannot read a {bits}-bit screen")
        order = "little" if self.dpy.display.info.image_byte_order == X.LSBFirst else "big"
        return bits, pad, order, (visual.red_mask, visual.green_mask, visual.blue_mask)

    def image(self, x, y, width, height):
        """A copy of the screen rectangle as it is shown now (root coordinates)."""
        try:
            reply = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        except error.XError as e:
            raise DriverError(f"cannot read the screen at {width}x{height}+{x}+{y}: {e}") from None
        bits, pad, order, masks = self._pixel_format
        data = reply.data
        line = (width * bits + pad - 1) // pad * pad // 8
        rows = []
        if (bits, order, masks) == (32, "little", (0xFF0000, 0xFF00, 0xFF)):
            # Xvfb's usual layout, B G R x: slices, without a loop over the pixels.
            for j in range(height):
                src = data[j * line:j * line + 4 * width]
                rgb = bytearray(3 * width)
                rgb[0::3], rgb[1::3], rgb[2::3] = src[2::4], src[1::4], src[0::4]
                rows.append(bytes(rgb))
        else:
            step = bits // 8
            channels = [((m & -m).bit_length() - 1, m >> ((m & -m).bit_length() - 1)) for m in masks]
            for j in range(height):
                rgb = bytearray()
                for i in range(width):
                    start = j * line + i * step
                    value = int.from_bytes(data[start:start + step], order)
                    rgb.extend(((value >> shift) & top) * 255 // top for shift, top in channels)
                rows.append(bytes(rgb))
        return Image(x, y, width, height, rows)

    def pixel(self, x, y):
        """The (r, g, b) shown at root coordinates (x, y)."""
        return self.image(x, y, 1, 1).pixel(x, y)

    # -- input -----------------------------------------------------------------

    def move_pointer(self, x, y):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        self.dpy.flush()

    def click(self, x, y, button=1):
        """Moves the pointer to root coordinates (x, y) and clicks there."""
        self.move_pointer(x, y)
        xtest.fake_input(self.dpy, X.ButtonPress, button)
        xtest.fake_input(self.dpy, X.ButtonRelease, button)
        self.dpy.sync()

    def key(self, name, *modifiers):
        """Presses and releases the key of the keysym name ("Down", "Return", "a"),
        holding the modifier keys named after it ("Control_L", "Shift_L")."""
        codes = []
        for key in (*modifiers, name):
            code = self.dpy.keysym_to_keycode(XK.string_to_keysym(key))
            if not code:
                raise DriverError(f"no key on this display gives {key!r}")
            codes.append(code)
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()

    def _checked(self, request, failure):
        self.dpy.sync()
        del self._errors[:]
        request()
        self.dpy.sync()
        if self._errors:
            raise DriverError(f"{failure}: {self._errors[0]}")
