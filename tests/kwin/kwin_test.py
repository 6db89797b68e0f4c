#!/usr/bin/python3
"""number-race on KDE Plasma's compositor, as a teacher's desktop runs it.

    kwin_test.py PROGRAM FAKE_INPUT [SET-UP …]

Each set-up of the table starts its own headless KWin (kwin_session.py) with
its outputs and scale, starts the game as Plasma would, with the pointer
where the teacher left it, and checks what the outputs show, frame by frame,
by the exact colours of the game: where the window stands, with KWin's title
bar, and at what size, or that the game fills an output, sharp, and how much
it is enlarged. Then it plays as the children do, with KWin's own pointer,
fingers and keys. A set-up named on the command line runs alone. Frames of a
failed check are kept in KWIN_TEST_FRAMES (a folder), if set.
"""

import os
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(_HERE, "..", "wayland"))

from game_window import CLIENT_H, TITLE, WINDOW_COLOUR  # noqa: E402
from kwin_session import KWinSession, SessionError  # noqa: E402
from wayland_test import MENU_H, PATIENCE, CheckFailed, Frame, Game, expect  # noqa: E402
from xdriver import Display, DriverError, hex_colour  # noqa: E402

# Breeze's title bar over the active window, as KWin draws it at 100 %: its
# height and colour.
TITLE_BAR_H = 37
TITLE_BAR_COLOUR = (0xEF, 0xF0, 0xF1)


@dataclass
class SetUp:
    name: str
    outputs: int            # side by side, each 1920 x 1080 logical
    scale: int              # of every output
    pointer: int            # the output the pointer rests on when the game starts
    arguments: list
    shows: tuple            # ("full", output, factor), or ("window", output, scale) where KWin places it
    steps: list = field(default_factory=list)
    environment: dict = field(default_factory=dict)

    # As the mutter table's game reads a set-up: no layout mode, one monitor an output.
    layout = None

    @property
    def monitors(self):
        return [OUTPUT] * self.outputs


OUTPUT = (1920, 1080)

SET_UPS = [
    SetUp("laptop at 100 %", 1, 1, 0, [], ("window", 0, 1),
          ["click", "two fingers", ("f11", ("full", 0, 1.7778)), ("f11", ("window", 0, 1))]),
    SetUp("laptop at 100 %, --fullscreen", 1, 1, 0, ["--fullscreen"], ("full", 0, 1.7778),
          ["click", "two fingers"]),
    SetUp("4K board at 200 %, --fullscreen", 1, 2, 0, ["--fullscreen"], ("full", 0, 3.5556),
          ["click", "two fingers", ("f11", ("window", 0, 2)), ("f11", ("full", 0, 3.5556)), "race"]),
    SetUp("4K board at 200 %, a window", 1, 2, 0, [], ("window", 0, 2), ["click", "two fingers"]),
    # The full screen where KWin puts a new window: on the pointer's output.
    SetUp("two outputs, the pointer on the first, --fullscreen", 2, 1, 0, ["--fullscreen"],
          ("full", 0, 1.7778), ["click"]),
    SetUp("two 4K boards at 200 %, the pointer on the second, --fullscreen", 2, 2, 1, ["--fullscreen"],
          ("full", 1, 3.5556), ["click", "two fingers"]),
    # Left with F11, the window is made anew at the new scale, and KWin places
    # it as any new one: on the pointer's output, the second after the click.
    SetUp("two outputs, the pointer on the first, --screen 2 --fullscreen", 2, 1, 0,
          ["--screen", "2", "--fullscreen"], ("full", 1, 1.7778), ["click", "two fingers", ("f11", ("window", 1, 1))]),
    # Where KWin places a new window: on the pointer's output.
    SetUp("two outputs at 200 %, the pointer on the second, a window", 2, 2, 1, [], ("window", 1, 2),
          ["click", ("f11", ("full", 1, 3.5556)), ("f11", ("window", 1, 2))]),
    # A lesson's locked board: the close and full-screen keys leave it as it
    # is, the teacher's key ends it.
    SetUp("a locked board at the very easy level on a 4K board at 200 %", 1, 2, 0,
          ["--kiosk", "--level", "very-easy"], ("full", 0, 3.5556), ["click", "locked", "click", "end lesson"]),
    # Xwayland, for a user who asks for it: its window names the game's menu
    # entry to Plasma.
    SetUp("Xwayland chosen by the user, laptop at 100 %", 1, 1, 0, ["--fullscreen"], ("full", 0, 1.7778),
          ["click", "two fingers"], {"QT_QPA_PLATFORM": "xcb"}),
    # Wayland lets no program choose where its window goes: --screen without
    # the full screen leaves the window where KWin puts it, on the pointer's
    # output, whose full screen F11 fills, and the game says so.
    SetUp("two outputs, the pointer on the first, --screen 2, a window", 2, 1, 0, ["--screen", "2"],
          ("window", 0, 1), [("says", "--screen 2 --fullscreen fills that screen"), "click",
                             ("f11", ("full", 0, 1.7778)), ("f11", ("window", 0, 1))]),
    # F10 and the arrow keys reach every menu: ← from the first goes round to
    # Help, though KWin takes the keyboard away with the menu it leaves.
    SetUp("the About panel from the Help menu, by F10, on a laptop at 100 %", 1, 1, 0, ["--fullscreen"],
          ("full", 0, 1.7778), ["click", "about"]),
]

# What the game does not yet do on KWin, run only when named.
KNOWN_FAULTS = []


class KWinOutputs:
    """The session as the table's game sees it: by output, in each output's
    own logical coordinates."""

    def __init__(self, session):
        self.session = session
        self.env = session.env
        self.dir = session.dir

    def monitor_layout(self):
        s = self.session
        return [(f"output {i + 1}", i * s.size[0], 0, s.scale, s.size[0] * s.scale, s.size[1] * s.scale)
                for i in range(s.outputs)], None

    def frame(self, output):
        return self.session.frame(output)

    def _global(self, output, x, y):
        ox, oy, _, _ = self.session.output_rect(output)
        return ox + x, oy + y

    def click(self, output, x, y):
        self.session.click(*self._global(output, x, y))

    def touches(self, output, points):
        self.session.touches([self._global(output, x, y) for x, y in points])

    def key(self, key, modifiers=()):
        self.session.key(key, modifiers=modifiers)


class KWinGame(Game):
    def __init__(self, outputs, set_up, frames):
        super().__init__(outputs, set_up, frames)
        self.soft = False  # sharp everywhere, whatever the scale

    def step(self, step):
        if step == "locked":
            # KWin's close key, which ends any other window, and F11.
            self.s.key("F4", modifiers=("LEFTALT",))
            time.sleep(0.3)
            self.s.key("F11")
            time.sleep(1.0 * PATIENCE)
            expect(self.process.poll() is None,
                   f"the locked board ended with status {self.process.returncode} after Alt+F4 and F11")
            self.expect_shows(self.set_up.shows)
        elif step[0] == "says":
            # Said before the window showed, which the table has waited for.
            said = self.s.session.log_tail("game", 100000)
            expect(step[1] in said, f"the game did not say {step[1]!r}; it said: {said[-1500:]}")
        else:
            super().step(step)

    def expect_gnome_frame(self, scale, centred):
        """KWin's title bar (Breeze's) right above the menu bar, and the whole
        window, title bar included, in the middle of the output, where KWin
        places a new window."""
        frame = self.frame(self.monitor)
        menu_top = self.origin[1] - round(MENU_H * scale)
        bar = round(TITLE_BAR_H * scale)
        x = int(self.origin[0]) + 10 * scale
        column = frame.column(x)
        band = column[menu_top - bar:menu_top]
        if not band or any(c != TITLE_BAR_COLOUR for c in band):
            raise CheckFailed(f"no KWin title bar of {bar} px in {hex_colour(TITLE_BAR_COLOUR)} above the menu bar "
                              f"at y {menu_top}: above it lie {sorted(set(hex_colour(c) for c in band))}"
                              f"{self.keep(frame, 'title bar')}")
        whole = bar + round((MENU_H + CLIENT_H) * scale)
        top = menu_top - bar
        want = (frame.height - whole) / 2
        if abs(top - want) > scale:
            raise CheckFailed(f"the window's title bar is at y {top}, not centred at {want} as KWin places "
                              f"a new window{self.keep(frame, 'placed')}")


def x11_desktop_file(session):
    """_KDE_NET_WM_DESKTOP_FILE of the game's X11 window ("" when unset), or None without a window."""
    authority = os.environ.get("XAUTHORITY")
    os.environ["XAUTHORITY"] = session.env.get("XAUTHORITY", "")
    try:
        with Display(session.env["DISPLAY"]) as x:
            try:
                win = x.find_window(TITLE, timeout=2.0 * PATIENCE, wm_class="number-race")
            except DriverError:
                return None
            value = win.get_full_property(x.atom("_KDE_NET_WM_DESKTOP_FILE"), 0)
            return bytes(value.value).decode() if value is not None else ""
    finally:
        if authority is None:
            del os.environ["XAUTHORITY"]
        else:
            os.environ["XAUTHORITY"] = authority


def run(program, fake_input, set_up, frames):
    with KWinSession(fake_input, OUTPUT, set_up.scale, set_up.outputs) as s:
        # The pointer rests in the middle of its output, as after a click on the panel there.
        x, y, w, h = s.output_rect(set_up.pointer)
        s.move(x + w / 2, y + h / 2)
        time.sleep(0.2)
        environment = dict(set_up.environment, QT_LOGGING_RULES="number-race.fit.debug=true")
        # Built with AddressSanitizer, the game still stops at a fault of
        # memory, but the leak check at its end finds what Qt's Wayland plugin
        # leaves of Wayland's client library and of Mesa's driver, unloaded by
        # then, which no suppression can name. The other tests check leaks.
        if "ASAN_OPTIONS" in os.environ or "LSAN_OPTIONS" in os.environ:
            environment["ASAN_OPTIONS"] = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0")))
        game = s.launch([program] + set_up.arguments, environment, log="game")
        passed = False
        try:
            g = KWinGame(KWinOutputs(s), set_up, frames)
            g.process = game
            g.found = {"left": 1, "right": 1}
            g.expect_shows(set_up.shows)
            name = x11_desktop_file(s)
            x11 = set_up.environment.get("QT_QPA_PLATFORM") == "xcb"
            expect(name == "number-race" if x11 else name is None,
                   f"the game's X11 window names the desktop file {name!r}, not 'number-race'" if x11 else
                   f"the game has an X11 window (desktop file {name!r}), not Qt's Wayland one")
            for step in set_up.steps:
                g.step(step)
            if set_up.steps[-1:] != ["end lesson"]:
                expect(game.poll() is None, f"the game ended with status {game.returncode}")
            passed = True
        finally:
            if not passed:
                sys.stderr.write(s.log_tail("game", 6000))


def main():
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda received, _: sys.exit(128 + received))
    program, fake_input, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    frames = os.environ.get("KWIN_TEST_FRAMES")
    if frames:
        os.makedirs(frames, exist_ok=True)
    failures = 0
    for set_up in SET_UPS + KNOWN_FAULTS:
        if set_up.name not in names if names else set_up in KNOWN_FAULTS:
            continue
        start = time.monotonic()
        try:
            run(program, fake_input, set_up, frames)
            print(f"ok    {set_up.name} ({time.monotonic() - start:.0f} s)", flush=True)
        except (CheckFailed, DriverError, SessionError) as e:
            failures += 1
            print(f"FAIL  {set_up.name}: {e}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
