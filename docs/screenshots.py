#!/usr/bin/python3
"""Takes the teacher's guide's screenshots of the real window on a private Xvfb.

    screenshots.py PROGRAM OUTDIR

Plays as children and a teacher would, checks on screen that every step
happened, and writes start.png, very-easy.png, won.png and about.png into
OUTDIR, and english.png of a race won in English; then starts it full screen on a board's 1920 x 1080 screen for
full-screen.png. A step that does not happen ends the run with its name and status 1.
"""

import contextlib
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from game_window import (ABOUT_COLOUR, ABOUT_RECT, BANNERS, CELL, CELL_COLOUR, CLIENT_H, CLIENT_W,  # noqa: E402
                         FOUND_COLOUR, HINT_COLOUR, LOST_COLOUR, TITLE, WINDOW_COLOUR, cell_origin,
                         client_origin, touch_point)
from limits import LimitError  # noqa: E402
from xdriver import Display, DriverError, Xvfb, hex_colour, wait_until  # noqa: E402


class StepFailed(Exception):
    pass


class Session:
    def __init__(self, x, win, outdir):
        self.x, self.win, self.outdir = x, win, outdir
        self.rect = x.window_rect(win)
        self.client = client_origin(self.rect)

    def at(self, client_x, client_y):
        return self.client[0] + client_x, self.client[1] + client_y

    def expect_colour(self, what, point, colour, timeout=5.0):
        if not wait_until(lambda: self.x.pixel(*point) == colour, timeout):
            raise StepFailed(f"waited {timeout:g} s for {what}: {hex_colour(colour)} at {point}; "
                             f"saw {hex_colour(self.x.pixel(*point))}")

    def cell_corner(self, side, n):
        return cell_origin(self.client, side, n)

    def touch(self, side, numbers, pace=0.0):
        """Touches each number, pace seconds apart."""
        for i, n in enumerate(numbers):
            if i and pace:
                time.sleep(pace)
            self.x.click(*touch_point(self.client, side, n))

    def menu_titles(self):
        """Centres of the menu bar's titles, left to right, found on screen: the
        runs of columns that differ from the bar's own colour (above its
        bottom edge line)."""
        left, top, width, _ = self.rect
        bar = self.x.image(left, top, width, self.client[1] - top)
        background = bar.pixel(left + width - 2, top + 2)
        inked = [any(bar.pixel(left + i, top + j) != background for j in range(1, bar.height - 2))
                 for i in range(width)]
        runs, start, gap = [], None, 0
        for i, ink in enumerate(inked + [False] * 8):
            if ink:
                start, gap = (i if start is None else start), 0
            elif start is not None:
                gap += 1
                if gap == 8:  # wider than a letter's gap: the title has ended
                    runs.append((start, i - gap))
                    start = None
        return [(left + (a + b) // 2, top + bar.height // 2) for a, b in runs]

    def open_menu(self, index, keys):
        """Clicks the menu bar's index-th title, then goes on with keys."""
        self.x.click(*self.titles[index])
        for key in keys:
            self.x.key(key)

    def save(self, name):
        left, top, width, height = self.rect
        self.x.image(left, top, width, height).save_png(os.path.join(self.outdir, name))


@contextlib.contextmanager
def step(name):
    """Names the step in whatever stops it."""
    try:
        yield
    except (StepFailed, DriverError) as e:
        raise StepFailed(f"step '{name}': {e}") from None


def take(server, x, program, outdir):
    with server.program([program]) as proc:
        with step("start the program and find its window"):
            s = Session(x, x.find_window(TITLE, process=proc), outdir)
        with step("start screen"):
            two = s.cell_corner("left", 2)
            s.expect_colour("the left 2 in its cell colour", two, CELL_COLOUR)
            s.expect_colour("the window background", (two[0] + CELL, two[1] + CELL // 2), WINDOW_COLOUR)
            s.save("start.png")
            s.titles = s.menu_titles()
            if len(s.titles) != 3:
                raise StepFailed(f"expected the 3 menu titles Файл, Параметры, Справка, found {len(s.titles)}")

        with step("Параметры → Уровень → Очень простой"):
            # Уровень is Параметры' one entry; Очень простой the first of its submenu.
            s.open_menu(1, ["Down", "Right", "Return"])
            s.expect_colour("the left 2 marked yellow", two, HINT_COLOUR)
        with step("mid-race at Очень простой"):
            s.touch("left", range(2, 13))
            s.touch("right", range(2, 8))
            s.expect_colour("the left 13 marked yellow", s.cell_corner("left", 13), HINT_COLOUR)
            s.expect_colour("the right 8 marked yellow", s.cell_corner("right", 8), HINT_COLOUR)
            s.save("very-easy.png")

        with step("the left player wins"):
            # At a child's pace, so that the results below the boards show a
            # race's time rather than a machine's.
            s.touch("left", range(13, 51), pace=0.25)
            banner = {side: s.at(bx + 2, by + 2) for side, (bx, by) in BANNERS.items()}
            s.expect_colour("a green banner over the left board", banner["left"], FOUND_COLOUR)
            s.expect_colour("a red banner over the right board", banner["right"], LOST_COLOUR)
            s.save("won.png")

        with step("Справка → О программе"):
            s.open_menu(2, ["Down", "Return"])
            ax, ay, aw, _ = ABOUT_RECT
            # Beside the panel's title, above its frame: the panel's own colour.
            s.expect_colour("the About panel", s.at(ax + aw - 10, ay + 3), ABOUT_COLOUR)
            s.save("about.png")

        with step("close the window"):
            status = x.close_and_wait(s.win, proc, 10)
            if status != 0:
                raise StepFailed(f"the program ended with status {status}")


def take_english(server, x, program, outdir):
    with server.program([program, "--language", "en"]) as proc:
        with step("start the program in English and find its window"):
            s = Session(x, x.find_window("Find all the numbers from 2 to 50", process=proc), outdir)
        with step("the left player wins, in English"):
            # The right child first, then the left one to the win, at a
            # child's pace: the results show a race's time.
            s.touch("right", range(2, 18), pace=0.1)
            s.touch("left", range(2, 51), pace=0.1)
            banner = {side: s.at(bx + 2, by + 2) for side, (bx, by) in BANNERS.items()}
            s.expect_colour("a green banner over the left board", banner["left"], FOUND_COLOUR)
            s.expect_colour("a red banner over the right board", banner["right"], LOST_COLOUR)
            # The last touch is handled once its number is green.
            cx, cy = s.cell_corner("right", 17)
            if not wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(cx, cy, CELL, CELL).pixels()), 3.0):
                raise StepFailed(f"waited 3 s for the right 17 to turn green; saw no {hex_colour(FOUND_COLOUR)} in its cell")
            s.save("english.png")
        with step("close the English window"):
            status = x.close_and_wait(s.win, proc, 10)
            if status != 0:
                raise StepFailed(f"the program ended with status {status}")


def take_full_screen(server, x, program, outdir):
    with server.program([program, "--fullscreen"]) as proc:
        with step("start the program full screen"):
            win = x.find_window(TITLE, process=proc)
            if not wait_until(lambda: x.window_rect(win) == (0, 0, x.screen_width, x.screen_height), 5.0):
                raise StepFailed(f"waited 5 s for the window to cover the screen; saw it at {x.window_rect(win)}")
            # The corner of the screen, and the enlarged left 2's cell.
            if not wait_until(lambda: x.pixel(0, x.screen_height - 1) == WINDOW_COLOUR, 5.0):
                raise StepFailed(f"waited 5 s for the screen's corner in {hex_colour(WINDOW_COLOUR)}; "
                                 f"saw {hex_colour(x.pixel(0, x.screen_height - 1))}")
        with step("a touch on the enlarged board"):
            menu_bar = 19  # Qt's on X at scale 1, enlarged with the rest
            factor = x.screen_height / (CLIENT_H + menu_bar)
            left = (x.screen_width - CLIENT_W * factor) / 2
            cx, cy = cell_origin((0, 0), "left", 2)
            centre = (int(left + (cx + CELL / 2) * factor), int((menu_bar + cy + CELL / 2) * factor))
            x.click(*centre)
            if not wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(
                    centre[0] - 20, centre[1] - 40, 40, 40).pixels()), 3.0):
                raise StepFailed(f"waited 3 s for the enlarged 2 at {centre} to turn green; "
                                 f"saw no {hex_colour(FOUND_COLOUR)} around it")
            x.image(0, 0, x.screen_width, x.screen_height).save_png(os.path.join(outdir, "full-screen.png"))
        with step("close the full-screen window"):
            status = x.close_and_wait(win, proc, 10)
            if status != 0:
                raise StepFailed(f"the program ended with status {status}")


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} PROGRAM OUTDIR", file=sys.stderr)
        return 2
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        with Xvfb(1024, 768) as server, Display(server.name) as x:
            take(server, x, argv[1], argv[2])
            take_english(server, x, argv[1], argv[2])
        with Xvfb(1920, 1080) as server, Display(server.name) as x:
            take_full_screen(server, x, argv[1], argv[2])
    except (StepFailed, DriverError, LimitError, OSError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
