#!/usr/bin/python3
"""number-race on GNOME's own compositor, as a teacher's desktop runs it.

    wayland_test.py PROGRAM [SET-UP …]

Each set-up of the table starts its own headless mutter (mutter_session.py)
with its monitors, scales and layout mode, starts the game as GNOME would,
with the pointer where the teacher left it, and checks what the monitors
show, frame by frame, by the exact colours of the game: where the window
stands and at what size, or that the game fills a monitor and how much it is
enlarged. Then it plays as the children do, with the compositor's own
pointer, fingers and keys. A set-up named on the command line runs alone.
Frames of a failed check are kept in WAYLAND_TEST_FRAMES (a folder), if set.
"""

import os
import signal
import sys
import time
from dataclasses import dataclass, field

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "e2e"))

from game_window import (ABOUT_COLOUR, ABOUT_RECT, BANNERS, BANNER_H, BANNER_W, BOARD_TOP, BOARDS, CELL,  # noqa: E402
                         CELL_COLOUR, CLIENT_H, CLIENT_W, FOUND_COLOUR, HINT_COLOUR, LOST_COLOUR, PITCH, TITLE,
                         WINDOW_COLOUR, cell_origin, touch_point)
from mutter_session import LAYOUT_LOGICAL, LAYOUT_PHYSICAL, MutterSession, SessionError  # noqa: E402
from limits import LimitError, wait_process  # noqa: E402
from xdriver import Display, DriverError, Image, hex_colour, wait_until  # noqa: E402

PATIENCE = float(os.environ.get("E2E_PATIENCE", "1"))
MENU_H = 19  # Qt's menu bar above the client area, at scale 1
CELL_BACKGROUNDS = (CELL_COLOUR, HINT_COLOUR)  # a cell's, marked or not


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


@dataclass
class SetUp:
    name: str
    monitors: list          # [(width, height, scale)], left to right
    layout: int             # mutter's layout mode
    pointer: int            # the monitor the pointer rests on when the game starts
    arguments: list
    shows: tuple            # ("full", monitor, factor), or a window: ("window", monitor, scale)
                            # centred, ("placed window", …) where GNOME put it, ("qt window", …) Qt's on Wayland
    steps: list = field(default_factory=list)
    environment: dict = field(default_factory=dict)


LAPTOP, BOARD = (1920, 1080), (3840, 2160)

SET_UPS = [
    SetUp("laptop at 100 %", [LAPTOP + (1,)], LAYOUT_PHYSICAL, 0, [],
          ("window", 0, 1), ["click", ("f11", ("full", 0, 1.7778)), ("f11", ("window", 0, 1))]),
    SetUp("4K board at 200 %, GNOME's default layout", [BOARD + (2,)], LAYOUT_PHYSICAL, 0, ["--fullscreen"],
          ("full", 0, 3.5556), ["click", "two fingers", "about", ("f11", ("window", 0, 2)),
                                ("f11", ("full", 0, 3.5556)), "race"]),
    SetUp("4K board at 200 %, fractional scaling on", [BOARD + (2,)], LAYOUT_LOGICAL, 0, ["--fullscreen"],
          ("full", 0, 3.5556), ["click", "two fingers", ("f11", ("window", 0, 2))]),
    SetUp("laptop at 150 %", [LAPTOP + (1.5,)], LAYOUT_LOGICAL, 0, [],
          ("window", 0, 1.5), ["click", ("f11", ("full", 0, 1.7778)), "two fingers"]),
    SetUp("laptop at 100 % and a 4K board at 200 %, the pointer on the board",
          [LAPTOP + (1,), BOARD + (2,)], LAYOUT_PHYSICAL, 1, ["--fullscreen"],
          ("full", 1, 3.5556), ["click", "two fingers"]),
    SetUp("the same, fractional scaling on", [LAPTOP + (1,), BOARD + (2,)], LAYOUT_LOGICAL, 1, ["--fullscreen"],
          ("full", 1, 3.5556), ["click"]),
    SetUp("the same, the pointer on the laptop", [LAPTOP + (1,), BOARD + (2,)], LAYOUT_PHYSICAL, 0,
          ["--fullscreen"], ("full", 0, 1.7778), ["click"]),
    SetUp("the same, the pointer on the laptop, --screen 2", [LAPTOP + (1,), BOARD + (2,)], LAYOUT_PHYSICAL, 0,
          ["--fullscreen", "--screen", "2"], ("full", 1, 3.5556), ["click"]),
    # Where GNOME places a new window, on the pointer's monitor, at the
    # primary monitor's scale, which GNOME gives X11 programs.
    SetUp("a window opened with the pointer on the board", [LAPTOP + (1,), BOARD + (2,)], LAYOUT_PHYSICAL, 1, [],
          ("placed window", 1, 1), ["click", ("f11", ("full", 1, 3.5556)), ("f11", ("window", 1, 1))]),
    SetUp("a window opened with the pointer on the laptop", [LAPTOP + (1,), BOARD + (2,)], LAYOUT_PHYSICAL, 0, [],
          ("placed window", 0, 1), ["click"]),
    # A lesson's locked board: GNOME's own close key and F11 leave it as it
    # is, the teacher's key ends it.
    SetUp("a locked board at the very easy level on a 4K board at 200 %", [BOARD + (2,)], LAYOUT_PHYSICAL, 0,
          ["--kiosk", "--level", "very-easy"], ("full", 0, 3.5556), ["click", "locked", "click", "end lesson"]),
    # Qt's own Wayland plugin, for a user who asks for it.
    SetUp("Qt's Wayland plugin chosen by the user, laptop at 100 %", [LAPTOP + (1,)], LAYOUT_PHYSICAL, 0,
          ["--fullscreen"], ("full", 0, 1.7778), ["click", ("f11", ("qt window", 0, 1)), "click",
                                                 ("f11", ("full", 0, 1.7778)), "click"],
          {"QT_QPA_PLATFORM": "wayland"}),
]


class Frame(Image):
    """One frame of a monitor, in its device pixels."""

    def __init__(self, width, height, data):
        stride = 3 * width
        super().__init__(0, 0, width, height, [data[y * stride:(y + 1) * stride] for y in range(height)])

    def row_runs(self, y, *colours):
        """(first, last) x of any of the colours in row y, or None."""
        row = self._rows[y]
        firsts = [next(_offsets(row, bytes(c)), None) for c in colours]
        firsts = [f for f in firsts if f is not None]
        if not firsts:
            return None
        return min(firsts) // 3, max(_last_offset(row, bytes(c)) or 0 for c in colours) // 3

    def column(self, x):
        return [tuple(r[3 * x:3 * x + 3]) for r in self._rows]

    def count(self, left, top, width, height, colour):
        triple = bytes(colour)
        return sum(1 for y in range(max(top, 0), min(top + height, self.height))
                   for _ in _offsets(self._rows[y][3 * max(left, 0):3 * min(left + width, self.width)], triple))


def _offsets(data, triple):
    """Offsets of the colour in a row, at pixel boundaries, first to last."""
    at = data.find(triple)
    while at >= 0:
        if at % 3 == 0:
            yield at
        at = data.find(triple, at + 1)


def _last_offset(data, triple):
    """The offset of the colour's last pixel in a row, or None."""
    end = len(data)
    while (at := data.rfind(triple, 0, end)) >= 0:
        if at % 3 == 0:
            return at
        end = at + 2
    return None


class Game:
    """The game as a set-up's monitors show it, and what a person does to it."""

    def __init__(self, session, set_up, frames):
        self.s = session
        self.set_up = set_up
        self.frames = frames
        self.shot = 0
        self.origin = None  # device pixels of the client area's top left on its monitor
        self.factor = None  # device pixels per designed pixel
        self.monitor = None
        self.soft = set_up.layout == LAYOUT_LOGICAL and "QT_QPA_PLATFORM" not in set_up.environment

    def frame(self, monitor):
        return Frame(*self.s.frame(monitor))

    def keep(self, frame, what):
        if self.frames:
            self.shot += 1
            name = "".join(c if c.isalnum() else "-" for c in f"{self.set_up.name}-{self.shot}-{what}")
            path = os.path.join(self.frames, name[:120] + ".png")
            frame.save_png(path)
            return f" (frame kept: {os.path.basename(path)})"
        return ""

    def until(self, monitor, check, what, timeout=8.0):
        """Waits for a frame that passes check (which returns an error or None)."""
        deadline = time.monotonic() + timeout * PATIENCE
        while True:
            frame = self.frame(monitor)
            error = check(frame)
            if error is None:
                return frame
            if time.monotonic() > deadline:
                # The other monitors too: where the window went instead.
                others = "".join(self.keep(self.frame(other), f"monitor {other + 1} meanwhile")
                                 for other in range(len(self.set_up.monitors)) if other != monitor)
                raise CheckFailed(f"waited {timeout * PATIENCE:g} s for {what}; saw: {error}"
                                  f"{self.keep(frame, what)}{others}")
            time.sleep(0.2)

    # -- what the monitors show ------------------------------------------------

    def expect_shows(self, shows):
        kind, monitor, value = shows
        if kind == "full":
            self.expect_full(monitor, value)
        else:
            # GNOME centres nothing, where the game leaves it the place; Qt's
            # Wayland windows have Qt's title bar, not GNOME's.
            self.expect_window(monitor, value, centred=kind == "window", gnome_frame=kind != "qt window")
        for other in range(len(self.set_up.monitors)):
            if other != monitor:
                frame = self.frame(other)
                row = frame.row_runs(frame.height // 2, WINDOW_COLOUR)
                if row is not None:
                    raise CheckFailed(f"monitor {other + 1} shows the window's {hex_colour(WINDOW_COLOUR)} "
                                      f"too, from x {row} {self.keep(frame, 'other monitor')}")

    def sharpness(self, frame, y):
        """None if the boards' outer edges in row y are sharp, where they must be."""
        board = frame.row_runs(y, *CELL_BACKGROUNDS)
        if self.soft or board is None:
            return None
        outside = frame.pixel(board[0] - 1, y), frame.pixel(board[1] + 1, y)
        if outside != (WINDOW_COLOUR, WINDOW_COLOUR):
            return (f"blurred: beside the boards' edges in row {y} lie {[hex_colour(c) for c in outside]}, "
                    f"not {hex_colour(WINDOW_COLOUR)}")
        return None

    def expect_full(self, monitor, factor):
        def check(frame):
            w, h = frame.width, frame.height
            corners = [frame.pixel(x, y) for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))]
            if any(c != WINDOW_COLOUR for c in corners):
                return f"the corners are {[hex_colour(c) for c in corners]}, not all {hex_colour(WINDOW_COLOUR)}"
            board = frame.row_runs(h // 2, *CELL_BACKGROUNDS)
            if board is None:
                return "no board across the middle"
            span = BOARDS["right"][0] + 7 * PITCH - 1 - BOARDS["left"][0]
            seen = (board[1] + 1 - board[0]) / span
            if abs(seen - factor) > 0.004:
                return f"the boards are enlarged {seen:.4f} times, not {factor}"
            middle = board[0] - BOARDS["left"][0] * seen + CLIENT_W * seen / 2
            if abs(middle - w / 2) > 2:
                return f"the game's middle is at x {middle:.1f}, the monitor's at {w / 2}"
            top = next(y for y, c in enumerate(frame.column(board[0] + 3)) if c in CELL_BACKGROUNDS)
            self.origin = (board[0] - BOARDS["left"][0] * seen, top - BOARD_TOP * seen)
            return self.sharpness(frame, h // 2)

        self.until(monitor, check, f"the game filling monitor {monitor + 1}")
        self.factor, self.monitor = factor, monitor

    def expect_window(self, monitor, scale, centred, gnome_frame):
        want_w, want_h = round(CLIENT_W * scale), round(CLIENT_H * scale)
        # Xwayland's windows at a fractional scale are drawn at 1 and enlarged
        # by GNOME: their edges blend into what lies around them.
        slack = 3 if self.soft else 1

        def check(frame):
            w, h = frame.width, frame.height
            rows = [y for y in range(0, h, 4) if frame.row_runs(y, WINDOW_COLOUR)]
            if not rows:
                return f"no {hex_colour(WINDOW_COLOUR)} of the window anywhere"
            left, right = frame.row_runs((rows[0] + rows[-1]) // 2, WINDOW_COLOUR)
            column = frame.column((left + right) // 2)
            top = next(y for y, c in enumerate(column) if c == WINDOW_COLOUR)
            bottom = max(y for y, c in enumerate(column) if c == WINDOW_COLOUR)
            if abs(right + 1 - left - want_w) > slack or abs(bottom + 1 - top - want_h) > slack:
                return (f"the client area is {right + 1 - left} x {bottom + 1 - top} at {left}, {top}, "
                        f"not {want_w} x {want_h} (scale {scale})")
            if centred and abs((left + right + 1) / 2 - w / 2) > slack:
                return f"the window's middle is at x {(left + right + 1) / 2}, the monitor's at {w / 2}"
            self.origin = (left, top)
            return self.sharpness(frame, (top + bottom) // 2)

        self.until(monitor, check, f"the window on monitor {monitor + 1}")
        self.factor, self.monitor = scale, monitor
        if gnome_frame:
            self.expect_gnome_frame(scale, centred)

    def expect_gnome_frame(self, scale, centred):
        """GNOME's own title bar over the window; centred, the window as the
        game centres it on every desktop: itself, without the title bar, in
        the middle of the monitor, its title bar above it, or its title bar
        where it would stand (GNOME does the one at 100 %, the other at 200 %)."""
        # Xlib takes the session's X authority from the environment.
        authority = os.environ.get("XAUTHORITY")
        os.environ["XAUTHORITY"] = self.s.env.get("XAUTHORITY", "")
        try:
            with Display(self.s.env["DISPLAY"]) as x:
                win = x.find_window(TITLE, timeout=5.0 * PATIENCE, wm_class="number-race")
                # From mutter 44 on, a client of mutter's own draws the title
                # bar in a window of its own, and the game's learns of it a
                # moment after it shows.
                def title_bar_told():
                    told = win.get_full_property(x.atom("_NET_FRAME_EXTENTS"), 0)
                    return told if told is not None and told.value[2] > 0 else None
                extents = wait_until(title_bar_told, 5.0 * PATIENCE) or \
                    win.get_full_property(x.atom("_NET_FRAME_EXTENTS"), 0)
        finally:
            if authority is None:
                del os.environ["XAUTHORITY"]
            else:
                os.environ["XAUTHORITY"] = authority
        expect(extents is not None and extents.value[2] > 0,
               f"GNOME drew no title bar over the window (_NET_FRAME_EXTENTS "
               f"{None if extents is None else list(extents.value)})")
        if not centred:
            return
        layout, mode = self.s.monitor_layout()
        _, _, _, monitor_scale, _, height = layout[self.monitor]
        # X11 pixels are the monitor's own, or its logical ones with fractional scaling on.
        title_bar = round(extents.value[2] * (monitor_scale if mode == LAYOUT_LOGICAL else 1))
        window_top = self.origin[1] - round(MENU_H * scale)
        centred_top = int((height / scale - (CLIENT_H + MENU_H)) // 2 * scale)
        slack = 3 if self.soft else 1
        expect(any(abs(window_top - top) <= slack for top in (centred_top, centred_top + title_bar)),
               f"the window's top is at y {window_top}, not centred at {centred_top} "
               f"(or {centred_top + title_bar}, below GNOME's {title_bar} px title bar)")

    # -- what a person does ------------------------------------------------------

    def at(self, side, n):
        """Device pixels on the monitor of a point of n's cell no banner covers."""
        x, y = touch_point((0, 0), side, n)
        return self.origin[0] + x * self.factor, self.origin[1] + y * self.factor

    def logical(self, point):
        """Device pixels as the input calls take them (device pixels over the monitor's scale)."""
        scale = self.s.monitor_layout()[0][self.monitor][3]
        return point[0] / scale, point[1] / scale

    def cell_found(self, side, n, frame):
        x, y = cell_origin((0, 0), side, n)
        size = int(CELL * self.factor)
        return frame.count(int(self.origin[0] + x * self.factor), int(self.origin[1] + y * self.factor),
                           size, size, FOUND_COLOUR) > 0

    def expect_found(self, numbers, what):
        self.until(self.monitor, lambda f: None if all(self.cell_found(side, n, f) for side, n in numbers)
                   else f"found: {[(side, n, self.cell_found(side, n, f)) for side, n in numbers]}", what, 5.0)

    def step(self, step):
        if step == "click":
            n = self.found["left"] + 1
            self.s.click(self.monitor, *self.logical(self.at("left", n)))
            self.found["left"] = n
            self.expect_found([("left", n)], f"a click on the left {n}")
        elif step == "two fingers":
            left, right = self.found["left"] + 1, self.found["right"] + 1
            self.s.touches(self.monitor, [self.logical(self.at("left", left)),
                                          self.logical(self.at("right", right))])
            self.found.update(left=left, right=right)
            self.expect_found([("left", left), ("right", right)], f"two fingers on the left {left} "
                                                                   f"and the right {right} at once")
        elif step == "about":
            # F10 opens the first menu, ← goes round to Help, whose first entry is About.
            for key in ("F10", "LEFT", "ENTER"):
                self.s.key(key)
                time.sleep(0.15)
            x, y, w, h = ABOUT_RECT
            middle = (int(self.origin[0] + (x + w // 2) * self.factor), int(self.origin[1] + (y + 8) * self.factor))
            self.until(self.monitor, lambda f: None if f.pixel(*middle) == ABOUT_COLOUR else
                       f"{hex_colour(f.pixel(*middle))} at {middle}", "the About panel from the Help menu")
            self.s.key("ENTER")
            self.until(self.monitor, lambda f: None if f.pixel(*middle) != ABOUT_COLOUR else "still there",
                       "the About panel closed by its OK")
        elif step == "race":
            for n in range(self.found["left"] + 1, 51):
                self.s.click(self.monitor, *self.logical(self.at("left", n)))
                time.sleep(0.05)
            self.found["left"] = 50

            def banners(frame):
                for side, colour in (("left", FOUND_COLOUR), ("right", LOST_COLOUR)):
                    bx, by = BANNERS[side]
                    seen = frame.count(int(self.origin[0] + bx * self.factor), int(self.origin[1] + by * self.factor),
                                       int(BANNER_W * self.factor), int(BANNER_H * self.factor), colour)
                    if seen == 0:
                        return f"no {hex_colour(colour)} in the {side} banner"
                return None

            self.until(self.monitor, banners, "both banners after the left player's 50")
        elif step == "locked":
            self.s.key("F4", modifiers=("LEFTALT",))
            time.sleep(0.3)
            self.s.key("F11")
            # Given the time to act on both, the game neither ended nor left the full screen.
            time.sleep(1.0 * PATIENCE)
            expect(self.process.poll() is None,
                   f"the locked board ended with status {self.process.returncode} after Alt+F4 and F11")
            self.expect_shows(self.set_up.shows)
        elif step == "end lesson":
            self.s.key("Q", modifiers=("LEFTCTRL", "LEFTSHIFT"))
            status = wait_process(self.process, 10 * PATIENCE, "the locked board after the teacher's Ctrl+Shift+Q")
            expect(status == 0, f"the locked board ended with status {status} after Ctrl+Shift+Q")
        elif step[0] == "f11":
            self.s.key("F11")
            self.expect_shows(step[1])
        else:
            raise ValueError(step)


def run(program, set_up, frames):
    sizes = [m[:2] for m in set_up.monitors]
    with MutterSession(sizes, scale_monitor_framebuffer=set_up.layout == LAYOUT_LOGICAL) as s:
        s.configure([m[2] for m in set_up.monitors], set_up.layout)
        layout, _ = s.monitor_layout()
        # The pointer rests in the middle of its monitor, as after a click on the dock there.
        _, _, _, scale, width, height = layout[set_up.pointer]
        s.move(set_up.pointer, width / scale / 2, height / scale / 2)
        time.sleep(0.2)
        # What the game decided about its screen goes to its log, shown on a failure.
        environment = dict(set_up.environment, QT_LOGGING_RULES="number-race.fit.debug=true")
        game = s.launch([program] + set_up.arguments, environment, log="game")
        passed = False
        try:
            g = Game(s, set_up, frames)
            g.process = game
            g.found = {"left": 1, "right": 1}
            g.expect_shows(set_up.shows)
            for step in set_up.steps:
                g.step(step)
            if set_up.steps[-1:] != ["end lesson"]:
                expect(game.poll() is None, f"the game ended with status {game.returncode}")
            passed = True
        finally:
            if not passed:
                with open(os.path.join(s.dir, "game.log"), errors="replace") as f:
                    sys.stderr.write(f.read()[-6000:])


def main():
    # Ended from outside (CTest's time limit), the sessions still stop.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda received, _: sys.exit(128 + received))
    program, names = sys.argv[1], sys.argv[2:]
    frames = os.environ.get("WAYLAND_TEST_FRAMES")
    if frames:
        os.makedirs(frames, exist_ok=True)
    failures = 0
    for set_up in SET_UPS:
        if names and set_up.name not in names:
            continue
        start = time.monotonic()
        try:
            run(program, set_up, frames)
            print(f"ok    {set_up.name} ({time.monotonic() - start:.0f} s)", flush=True)
        except (CheckFailed, DriverError, LimitError, SessionError) as e:
            failures += 1
            print(f"FAIL  {set_up.name}: {e}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
