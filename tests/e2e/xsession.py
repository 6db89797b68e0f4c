#!/usr/bin/env python3
"""Drive the real number-race executable on an X display, as a child would.

XSession talks to the X server directly through Xlib and the XTest extension
(ctypes, standard library only): it finds windows by title, reads their
geometry and the pixels on screen, clicks with the core pointer, and closes
a window the way a window manager's close button does.

main() is the end-to-end check run by run_e2e.sh on a private Xvfb:
    python3 xsession.py PROGRAM [ARG...]
"""

import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

# ---------------------------------------------------------------------------
# Xlib declarations (64-bit safe: every XID and Atom is an unsigned long,
# every pointer a c_void_p or a typed POINTER).

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
Bool = ctypes.c_int
Status = ctypes.c_int
DisplayP = ctypes.c_void_p

ZPixmap = 2
AllPlanes = ctypes.c_ulong(-1).value
IsViewable = 2
ClientMessage = 33
NoEventMask = 0
CurrentTime = 0
LSBFirst = 0
AnyPropertyType = 0
Success = 0


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", Window),
        ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", Bool),
        ("colormap", ctypes.c_ulong),
        ("map_installed", Bool),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", Bool),
        ("screen", ctypes.c_void_p),
    ]


class XImage(ctypes.Structure):
    pass


class _XImageFuncs(ctypes.Structure):
    _fields_ = [
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))),
        ("get_pixel", ctypes.c_void_p),
        ("put_pixel", ctypes.c_void_p),
        ("sub_image", ctypes.c_void_p),
        ("add_pixel", ctypes.c_void_p),
    ]


XImage._fields_ = [
    ("width", ctypes.c_int), ("height", ctypes.c_int),
    ("xoffset", ctypes.c_int),
    ("format", ctypes.c_int),
    ("data", ctypes.c_void_p),
    ("byte_order", ctypes.c_int),
    ("bitmap_unit", ctypes.c_int),
    ("bitmap_bit_order", ctypes.c_int),
    ("bitmap_pad", ctypes.c_int),
    ("depth", ctypes.c_int),
    ("bytes_per_line", ctypes.c_int),
    ("bits_per_pixel", ctypes.c_int),
    ("red_mask", ctypes.c_ulong),
    ("green_mask", ctypes.c_ulong),
    ("blue_mask", ctypes.c_ulong),
    ("obdata", ctypes.c_void_p),
    ("f", _XImageFuncs),
]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", Bool),
        ("display", DisplayP),
        ("window", Window),
        ("message_type", Atom),
        ("format", ctypes.c_int),
        ("l", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    # Xlib's XEvent is padded to 24 longs; XSendEvent copies all of it.
    _fields_ = [
        ("type", ctypes.c_int),
        ("xclient", XClientMessageEvent),
        ("pad", ctypes.c_long * 24),
    ]


class XErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("display", DisplayP),
        ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong),
        ("error_code", ctypes.c_ubyte),
        ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


XErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, DisplayP, ctypes.POINTER(XErrorEvent))


def _load(name, soname):
    try:
        return ctypes.CDLL(soname)
    except OSError:
        found = ctypes.util.find_library(name)
        if not found:
            raise XSessionError(f"cannot load {soname}: is its package installed?")
        return ctypes.CDLL(found)


def _declare(lib, name, restype, *argtypes):
    fn = getattr(lib, name)
    fn.restype = restype
    fn.argtypes = list(argtypes)
    return fn


class XSessionError(Exception):
    """Something the X server or the program under test did not do as expected."""


class Image:
    """A rectangle of the screen, copied once, read pixel by pixel as (r, g, b)."""

    def __init__(self, x, y, width, height, rows):
        self.x, self.y, self.width, self.height = x, y, width, height
        self._rows = rows

    def pixel(self, x, y):
        """The colour at root coordinates (x, y), which must lie inside the image."""
        return self._rows[y - self.y][x - self.x]

    def pixels(self):
        """Every ((x, y), (r, g, b)) of the image."""
        for j, row in enumerate(self._rows):
            for i, rgb in enumerate(row):
                yield (self.x + i, self.y + j), rgb


class XSession:
    """One connection to an X display, with what a scripted user needs."""

    def __init__(self, display_name=None):
        self._x11 = _load("X11", "libX11.so.6")
        self._xtst = _load("Xtst", "libXtst.so.6")
        self._declare_functions()

        name = display_name if display_name is not None else os.environ.get("DISPLAY", "")
        self.display_name = name
        self.dpy = self._XOpenDisplay(name.encode() if name else None)
        if not self.dpy:
            raise XSessionError(f"cannot open X display {name!r} (is DISPLAY set and the server running?)")

        # Windows may vanish between listing and asking about them; Xlib's
        # default handler would end this whole process for that.
        self._errors = []
        self._error_handler = XErrorHandler(self._on_error)
        self._XSetErrorHandler(self._error_handler)

        self.screen = self._XDefaultScreen(self.dpy)
        self.root = self._XDefaultRootWindow(self.dpy)
        self.screen_width = self._XDisplayWidth(self.dpy, self.screen)
        self.screen_height = self._XDisplayHeight(self.dpy, self.screen)

        ints = [ctypes.c_int() for _ in range(4)]
        if not self._XTestQueryExtension(self.dpy, *(ctypes.byref(i) for i in ints)):
            raise XSessionError(f"X display {name!r} has no XTEST extension, so it cannot be clicked")
        self._atoms = {}

    def _declare_functions(self):
        x, t = self._x11, self._xtst
        c_int, c_uint, c_ulong, c_long = ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_long
        P = ctypes.POINTER
        self._XOpenDisplay = _declare(x, "XOpenDisplay", DisplayP, ctypes.c_char_p)
        self._XCloseDisplay = _declare(x, "XCloseDisplay", c_int, DisplayP)
        self._XSetErrorHandler = _declare(x, "XSetErrorHandler", ctypes.c_void_p, XErrorHandler)
        self._XGetErrorText = _declare(x, "XGetErrorText", c_int, DisplayP, c_int, ctypes.c_char_p, c_int)
        self._XDefaultScreen = _declare(x, "XDefaultScreen", c_int, DisplayP)
        self._XDefaultRootWindow = _declare(x, "XDefaultRootWindow", Window, DisplayP)
        self._XDisplayWidth = _declare(x, "XDisplayWidth", c_int, DisplayP, c_int)
        self._XDisplayHeight = _declare(x, "XDisplayHeight", c_int, DisplayP, c_int)
        self._XInternAtom = _declare(x, "XInternAtom", Atom, DisplayP, ctypes.c_char_p, Bool)
        self._XGetAtomName = _declare(x, "XGetAtomName", ctypes.c_void_p, DisplayP, Atom)
        self._XQueryTree = _declare(x, "XQueryTree", Status, DisplayP, Window, P(Window), P(Window),
                                    P(P(Window)), P(c_uint))
        self._XGetWindowProperty = _declare(x, "XGetWindowProperty", c_int, DisplayP, Window, Atom, c_long,
                                            c_long, Bool, Atom, P(Atom), P(c_int), P(c_ulong), P(c_ulong),
                                            P(ctypes.c_void_p))
        self._XFree = _declare(x, "XFree", c_int, ctypes.c_void_p)
        self._XGetWindowAttributes = _declare(x, "XGetWindowAttributes", Status, DisplayP, Window,
                                              P(XWindowAttributes))
        self._XTranslateCoordinates = _declare(x, "XTranslateCoordinates", Bool, DisplayP, Window, Window,
                                               c_int, c_int, P(c_int), P(c_int), P(Window))
        self._XGetImage = _declare(x, "XGetImage", P(XImage), DisplayP, Window, c_int, c_int, c_uint, c_uint,
                                   c_ulong, c_int)
        self._XSendEvent = _declare(x, "XSendEvent", Status, DisplayP, Window, Bool, c_long, P(XEvent))
        self._XFlush = _declare(x, "XFlush", c_int, DisplayP)
        self._XSync = _declare(x, "XSync", c_int, DisplayP, Bool)
        self._XTestQueryExtension = _declare(t, "XTestQueryExtension", Bool, DisplayP, P(c_int), P(c_int),
                                             P(c_int), P(c_int))
        self._XTestFakeMotionEvent = _declare(t, "XTestFakeMotionEvent", c_int, DisplayP, c_int, c_int, c_int,
                                              c_ulong)
        self._XTestFakeButtonEvent = _declare(t, "XTestFakeButtonEvent", c_int, DisplayP, c_uint, Bool, c_ulong)

    def _on_error(self, _dpy, event):
        e = event.contents
        text = ctypes.create_string_buffer(256)
        self._XGetErrorText(self.dpy, e.error_code, text, len(text))
        self._errors.append(f"{text.value.decode(errors='replace')} (request {e.request_code}, "
                            f"resource 0x{e.resourceid:x})")
        return 0

    def _checked(self, what):
        """Runs what() and reports whether the server raised no error for it."""
        self._XSync(self.dpy, False)
        del self._errors[:]
        result = what()
        self._XSync(self.dpy, False)
        ok = not self._errors
        del self._errors[:]
        return result, ok

    # -- lifetime --------------------------------------------------------------

    def disconnect(self):
        if self.dpy:
            self._XCloseDisplay(self.dpy)
            self.dpy = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.disconnect()

    # -- atoms and properties --------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self._XInternAtom(self.dpy, name.encode(), False)
        return self._atoms[name]

    def atom_name(self, atom):
        p = self._XGetAtomName(self.dpy, atom)
        if not p:
            return None
        try:
            return ctypes.string_at(p).decode(errors="replace")
        finally:
            self._XFree(p)

    def property(self, win, name, type_name=None):
        """A window property as (type atom, format, bytes), or None if unset or the window is gone."""
        req_type = self.atom(type_name) if type_name else AnyPropertyType
        actual_type, actual_format = Atom(), ctypes.c_int()
        nitems, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status, ok = self._checked(lambda: self._XGetWindowProperty(
            self.dpy, win, self.atom(name), 0, 1 << 20, False, req_type, ctypes.byref(actual_type),
            ctypes.byref(actual_format), ctypes.byref(nitems), ctypes.byref(after), ctypes.byref(data)))
        try:
            if not ok or status != Success or actual_type.value == 0 or not data.value:
                return None
            if type_name and actual_type.value != req_type:
                return None
            # Format-32 items are longs in the client's memory, whatever the wire says.
            unit = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[actual_format.value]
            return actual_type.value, actual_format.value, ctypes.string_at(data.value, nitems.value * unit)
        finally:
            if data.value:
                self._XFree(data)

    def window_title(self, win):
        """The window's _NET_WM_NAME, or None."""
        prop = self.property(win, "_NET_WM_NAME", "UTF8_STRING")
        return prop[2].decode("utf-8", errors="replace") if prop else None

    def wm_protocols(self, win):
        """The names of the ICCCM protocols the window takes part in."""
        prop = self.property(win, "WM_PROTOCOLS", "ATOM")
        if not prop:
            return []
        atoms = (ctypes.c_ulong * (len(prop[2]) // ctypes.sizeof(ctypes.c_ulong))).from_buffer_copy(prop[2])
        return [self.atom_name(a) for a in atoms]

    # -- windows ---------------------------------------------------------------

    def children(self, win):
        root, parent = Window(), Window()
        kids, n = ctypes.POINTER(Window)(), ctypes.c_uint()
        status, ok = self._checked(lambda: self._XQueryTree(
            self.dpy, win, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids), ctypes.byref(n)))
        try:
            if not ok or not status:
                return []
            return [kids[i] for i in range(n.value)]
        finally:
            if kids:
                self._XFree(kids)

    def all_windows(self):
        """Every window under the root, parents before children."""
        pending = [self.root]
        while pending:
            win = pending.pop(0)
            for child in self.children(win):
                yield child
                pending.append(child)

    def attributes(self, win):
        attrs = XWindowAttributes()
        status, ok = self._checked(lambda: self._XGetWindowAttributes(self.dpy, win, ctypes.byref(attrs)))
        return attrs if ok and status else None

    def is_viewable(self, win):
        attrs = self.attributes(win)
        return attrs is not None and attrs.map_state == IsViewable

    def window_rect(self, win):
        """(left, top, width, height) of the window's inside, in root coordinates."""
        attrs = self.attributes(win)
        if attrs is None:
            raise XSessionError(f"window 0x{win:x} is gone")
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        same, ok = self._checked(lambda: self._XTranslateCoordinates(
            self.dpy, win, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)))
        if not ok or not same:
            raise XSessionError(f"cannot place window 0x{win:x} on the root window")
        return x.value, y.value, attrs.width, attrs.height

    def find_window(self, title, timeout=10.0, process=None):
        """The first viewable window whose _NET_WM_NAME is exactly title.

        Waits up to timeout seconds; gives up early if process (a Popen) ends.
        """
        seen = set()

        def look():
            for win in self.all_windows():
                name = self.window_title(win)
                if name is None:
                    continue
                seen.add(name)
                if name == title and self.is_viewable(win):
                    return win
            return None

        def program_ended():
            if process is not None and process.poll() is not None:
                raise XSessionError(f"the program ended (status {process.returncode}) "
                                    f"before showing a window titled {title!r}")
            return False

        found = wait_until(lambda: look() or program_ended(), timeout)
        if not found:
            titles = ", ".join(repr(t) for t in sorted(seen)) or "none"
            raise XSessionError(f"expected a viewable window titled {title!r} within {timeout:g} s; "
                                f"window titles seen: {titles}")
        return found

    # -- the screen ------------------------------------------------------------

    def image(self, x, y, width, height):
        """A copy of the screen rectangle as it is shown now (root coordinates)."""
        ximage = self._XGetImage(self.dpy, self.root, x, y, width, height, AllPlanes, ZPixmap)
        if not ximage:
            raise XSessionError(f"cannot read the screen at {width}x{height}+{x}+{y}")
        try:
            im = ximage.contents
            return Image(x, y, width, height, _decode(im))
        finally:
            ximage.contents.f.destroy_image(ximage)

    def pixel(self, x, y):
        """The (r, g, b) shown at root coordinates (x, y)."""
        return self.image(x, y, 1, 1).pixel(x, y)

    # -- input -----------------------------------------------------------------

    def move_pointer(self, x, y):
        self._XTestFakeMotionEvent(self.dpy, self.screen, x, y, CurrentTime)
        self._XFlush(self.dpy)

    def press(self, button=1):
        self._XTestFakeButtonEvent(self.dpy, button, True, CurrentTime)
        self._XFlush(self.dpy)

    def release(self, button=1):
        self._XTestFakeButtonEvent(self.dpy, button, False, CurrentTime)
        self._XFlush(self.dpy)

    def click(self, x, y, button=1):
        """Moves the pointer to root coordinates (x, y) and clicks there."""
        self.move_pointer(x, y)
        self.press(button)
        self.release(button)
        self._XSync(self.dpy, False)

    def close(self, win):
        """Asks the window to close, as a window manager's close button does."""
        event = XEvent()
        event.xclient.type = ClientMessage
        event.xclient.window = win
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.l[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.l[1] = CurrentTime
        status, ok = self._checked(lambda: self._XSendEvent(self.dpy, win, False, NoEventMask,
                                                            ctypes.byref(event)))
        if not ok or not status:
            raise XSessionError(f"cannot send WM_DELETE_WINDOW to window 0x{win:x}")


def _channel(mask):
    """How to turn the bits of a pixel under mask into 0..255."""
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return shift, top


def _decode(im):
    if im.format != ZPixmap or im.bits_per_pixel not in (16, 24, 32):
        raise XSessionError(f"cannot read a {im.bits_per_pixel}-bit screen image")
    raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    step = im.bits_per_pixel // 8
    order = "little" if im.byte_order == LSBFirst else "big"
    channels = [_channel(m) for m in (im.red_mask, im.green_mask, im.blue_mask)]
    rows = []
    for j in range(im.height):
        line = raw[j * im.bytes_per_line:]
        row = []
        for i in range(im.width):
            value = int.from_bytes(line[i * step:(i + 1) * step], order)
            row.append(tuple(((value >> s) & top) * 255 // top for s, top in channels))
        rows.append(row)
    return rows


def wait_until(condition, timeout, interval=0.05):
    """condition()'s first true value within timeout seconds, else its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def hex_colour(rgb):
    return "#{:02X}{:02X}{:02X}".format(*rgb)


# ---------------------------------------------------------------------------
# The end-to-end check of the program's window.

TITLE = "Найди все числа от 2 до 50"
CLIENT_W, CLIENT_H = 942, 588
CELL, PITCH, LEFT_BOARD_LEFT, BOARD_TOP = 56, 57, 41, 88
CELL_COLOUR = (0xDD, 0xDD, 0xBB)
WINDOW_COLOUR = (0x80, 0xFF, 0xFF)
FOUND_COLOUR = (0x00, 0xFF, 0x00)
LEFT_TWO = (6, 4)  # row, column of the left board's 2
# The boards' arrangements, row by row, for a session that plays a whole race.
BOARDS = {
    "left": (41, [[13, 43, 30, 5, 41, 24, 9], [38, 21, 49, 19, 16, 35, 47], [7, 33, 27, 11, 44, 3, 32],
                  [25, 17, 46, 6, 20, 37, 14], [34, 4, 23, 12, 50, 29, 42], [15, 48, 36, 40, 26, 8, 39],
                  [28, 10, 22, 45, 2, 31, 18]]),
    "right": (504, [[9, 45, 14, 25, 34, 3, 31], [20, 43, 30, 7, 18, 40, 12], [37, 24, 2, 47, 10, 27, 39],
                    [6, 41, 33, 15, 49, 22, 8], [29, 21, 48, 36, 17, 13, 44], [16, 50, 11, 26, 4, 38, 28],
                    [35, 32, 46, 19, 42, 23, 5]]),
}
# Slow runs (under valgrind) stretch every wait by this factor.
PATIENCE = float(os.environ.get("E2E_PATIENCE", "1"))


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def play_race(x, client_left, client_top):
    """The left player wins (banners, the loser's 50 disabled), the right one plays on a little."""
    def click_number(side, n):
        board_left, rows = BOARDS[side]
        row = next(r for r, numbers in enumerate(rows) if n in numbers)
        col = rows[row].index(n)
        # A banner covers the bottom of row 2 and the top of row 3.
        dy = CELL - 5 if row == 3 else 4
        x.click(client_left + board_left + PITCH * col + CELL // 2, client_top + BOARD_TOP + PITCH * row + dy)

    for n in range(3, 51):
        click_number("left", n)
    for n in range(2, 11):
        click_number("right", n)
    # The last click is handled once its number is green.
    board_left, rows = BOARDS["right"]
    row = next(r for r, numbers in enumerate(rows) if 10 in numbers)
    col = rows[row].index(10)
    cell_x, cell_y = client_left + board_left + PITCH * col, client_top + BOARD_TOP + PITCH * row
    expect(wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(cell_x, cell_y, CELL, CELL).pixels()),
                      3.0 * PATIENCE),
           "after a whole race on the left, the right 10 did not turn green")


def check_window(x, command):
    proc = subprocess.Popen(command)
    try:
        win = x.find_window(TITLE, timeout=10.0 * PATIENCE, process=proc)

        # Placement: no window manager, so the window stands exactly where the program put it.
        left, top, w, h = x.window_rect(win)
        expect(w == CLIENT_W, f"window width: expected {CLIENT_W}, seen {w} (window {w}x{h}+{left}+{top})")
        expect(h > CLIENT_H, f"window height: expected the {CLIENT_H} px client area plus a menu bar, seen {h}")
        want = ((x.screen_width - w) // 2, (x.screen_height - h) // 2)
        expect((left, top) == want,
               f"window position on a {x.screen_width}x{x.screen_height} screen: expected centred at "
               f"{want[0]},{want[1]} for its {w}x{h}, seen {left},{top}")
        expect("WM_DELETE_WINDOW" in x.wm_protocols(win),
               f"window does not take part in WM_DELETE_WINDOW (WM_PROTOCOLS: {x.wm_protocols(win)})")

        # The client area sits below the menu bar.
        client_left, client_top = left, top + (h - CLIENT_H)
        row, col = LEFT_TWO
        cell_x = client_left + LEFT_BOARD_LEFT + PITCH * col
        cell_y = client_top + BOARD_TOP + PITCH * row
        gap = (cell_x + CELL, cell_y + CELL // 2)  # between the 2 and its right neighbour
        corner = (cell_x, cell_y)

        def painted():
            return x.pixel(*gap) == WINDOW_COLOUR and x.pixel(*corner) == CELL_COLOUR

        expect(wait_until(painted, 5.0 * PATIENCE),
               f"board not where expected: the gap pixel at {gap} should be {hex_colour(WINDOW_COLOUR)} "
               f"(seen {hex_colour(x.pixel(*gap))}) and the cell corner at {corner} "
               f"{hex_colour(CELL_COLOUR)} (seen {hex_colour(x.pixel(*corner))})")

        def found_pixels():
            cell = x.image(cell_x, cell_y, CELL, CELL)
            return [at for at, rgb in cell.pixels() if rgb == FOUND_COLOUR]

        expect(not found_pixels(), f"the left 2 at {corner} shows {hex_colour(FOUND_COLOUR)} before any touch")

        x.click(cell_x + CELL // 2, cell_y + CELL // 2)
        expect(wait_until(found_pixels, 3.0 * PATIENCE),
               f"after clicking the left 2 at {cell_x + CELL // 2},{cell_y + CELL // 2}, expected its number "
               f"in {hex_colour(FOUND_COLOUR)} within 3 s; no such pixel in its {CELL}x{CELL} cell")

        if os.environ.get("E2E_SESSION") == "race":
            play_race(x, client_left, client_top)

        x.close(win)
        try:
            status = proc.wait(timeout=10.0 * PATIENCE)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the program was still running 10 s after WM_DELETE_WINDOW")
        expect(status == 0, f"exit status after WM_DELETE_WINDOW: expected 0, seen {status}")
        return f"window {w}x{h} at {left},{top}, the left 2 turned green when clicked, closed with status 0"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main(argv):
    if len(argv) < 2:
        print(f"usage: {argv[0]} PROGRAM [ARG...]", file=sys.stderr)
        return 2
    # Stopped from outside: still end the program under test, on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        with XSession() as x:
            summary = check_window(x, argv[1:])
    except (CheckFailed, XSessionError, OSError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    print(f"PASS: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
