#!/usr/bin/python3
"""The end-to-end check of the real number-race window, run by run_e2e.sh:

    check_window.py PROGRAM [ARG...]   (a wrapper such as valgrind may come first)

On a private Xvfb of 1024 x 768 with no window manager, so that what the
program asks of X is exactly what happens: its own placement stands, and
nothing else paints on the screen. The window opens centred with its exact
caption, a click turns the left 2 green on screen, and the window manager's
close request ends the program with status 0. E2E_SESSION=race plays a whole
race before closing. With --fullscreen among the arguments, on a 1920 x 1080
screen: the window covers the screen, the board is enlarged to fit it, and a
click at the enlarged 2 finds it. With --kiosk, full screen too, and neither the
window manager's close request nor F11 ends or shrinks it; the teacher's
Ctrl+Shift+Q ends it with status 0. With --level very-easy (or
--level=very-easy) the 2s stand on the hint colour from the start. The program speaks its designed Russian
(--language ru is added to its arguments).
"""

import os
import signal
import sys

from game_window import BANNERS, BLACK, BOARD_TOP, BOARDS, CELL, CELL_COLOUR, HINT_COLOUR, PITCH, CLIENT_H, CLIENT_W, \
    FOUND_COLOUR, LOST_COLOUR, RESULTS, TITLE, WINDOW_COLOUR, cell_origin, client_origin, touch_point
from limits import LimitError
from xdriver import Display, DriverError, Xvfb, hex_colour, wait_exit, wait_until

# Slow runs (under valgrind) stretch every wait by this factor.
PATIENCE = float(os.environ.get("E2E_PATIENCE", "1"))


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def results_ink(x, client):
    """How many black pixels each of the results' places shows."""
    return {name: sum(rgb == BLACK for _, rgb in x.image(client[0] + left, client[1] + top, width, height).pixels())
            for name, (left, top, width, height) in RESULTS.items()}


def strip_stray(x, client):
    """The colours other than the window's in the strip below the boards."""
    strip = x.image(client[0], client[1] + BOARD_TOP + 7 * PITCH, CLIENT_W, CLIENT_H - BOARD_TOP - 7 * PITCH)
    return {rgb for _, rgb in strip.pixels() if rgb != WINDOW_COLOUR}


def play_race(x, client, results=True):
    """The left player wins (banners, the loser's 50 disabled, the results
    below the boards unless --no-results), the right one plays on a little."""
    for n in range(3, 50):
        x.click(*touch_point(client, "left", n))
    # Nothing new shows during a race: the strip below the boards is bare.
    cell_x, cell_y = cell_origin(client, "left", 49)
    expect(wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(cell_x, cell_y, CELL, CELL).pixels()),
                      3.0 * PATIENCE),
           "the left 49 did not turn green")
    stray = strip_stray(x, client)
    expect(not stray, f"before the win the strip below the boards should be bare; it shows {sorted(stray)[:4]}")
    x.click(*touch_point(client, "left", 50))
    for n in range(2, 11):
        x.click(*touch_point(client, "right", n))
    # The last click is handled once its number is green.
    cell_x, cell_y = cell_origin(client, "right", 10)
    expect(wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(cell_x, cell_y, CELL, CELL).pixels()),
                      3.0 * PATIENCE),
           "after a whole race on the left, the right 10 did not turn green")
    # Both banners stand inside the window, the longer red one too.
    for side, colour in (("left", FOUND_COLOUR), ("right", LOST_COLOUR)):
        banner_x, banner_y = BANNERS[side]
        row = x.image(client[0], client[1] + banner_y + 5, CLIENT_W, 1)
        shown = [p[0] for p, rgb in row.pixels() if rgb == colour]
        expect(shown and shown[0] >= banner_x and shown[-1] < CLIENT_W - 1,
               f"the {side} banner's {hex_colour(colour)} should lie inside the window from x {banner_x}; "
               f"seen from {shown[:1]} to {shown[-1:]}")
    # The race's results below the boards, in black: each child's and the lesson's.
    if results:
        # They paint in the event loop's turn after the winning touch.
        shown = lambda: all(count > 200 for count in results_ink(x, client).values())
        expect(wait_until(shown, 3.0 * PATIENCE),
               f"waited {3.0 * PATIENCE:g} s for each place of the results to show its text; "
               f"black pixels seen: {results_ink(x, client)}")
    else:
        stray = strip_stray(x, client)
        expect(not stray, f"with --no-results the strip below the boards should stay bare; it shows {sorted(stray)[:4]}")


def check_window(server, x, command):
    with server.program(command) as proc:
        win = x.find_window(TITLE, timeout=10.0 * PATIENCE, process=proc)

        # Placement: no window manager, so the window stands exactly where the program put it.
        left, top, w, h = x.window_rect(win)
        expect(w == CLIENT_W, f"window width: expected {CLIENT_W}, seen {w} (window {w}x{h}+{left}+{top})")
        expect(h > CLIENT_H, f"window height: expected the {CLIENT_H} px client area plus a menu bar, seen {h}")
        want = ((x.screen_width - w) // 2, (x.screen_height - h) // 2)
        # Under Wine the program's X window is the client area: Windows draws
        # the title bar above it, inside the centred frame.
        title_bar = range(1, 41) if os.environ.get("E2E_TITLE_BAR") == "windows" else range(0, 1)
        expect(left == want[0] and top - want[1] in title_bar,
               f"window position on a {x.screen_width}x{x.screen_height} screen: expected centred at "
               f"{want[0]},{want[1]} for its {w}x{h} (plus a title bar of {title_bar.start} to "
               f"{title_bar.stop - 1} px), seen {left},{top}")
        expect("WM_DELETE_WINDOW" in x.wm_protocols(win),
               f"window does not take part in WM_DELETE_WINDOW (WM_PROTOCOLS: {x.wm_protocols(win)})")

        client = client_origin((left, top, w, h))
        cell_x, cell_y = cell_origin(client, "left", 2)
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
            play_race(x, client, results="--no-results" not in command)

        try:
            status = x.close_and_wait(win, proc, 10.0 * PATIENCE)
        except DriverError as e:
            raise CheckFailed(f"after WM_DELETE_WINDOW: {e}") from None
        expect(status == 0, f"exit status after WM_DELETE_WINDOW: expected 0, seen {status}")
        return f"window {w}x{h} at {left},{top}, the left 2 turned green when clicked, closed with status 0"


def check_full_screen(server, x, command):
    with server.program(command) as proc:
        win = x.find_window(TITLE, timeout=10.0 * PATIENCE, process=proc)
        rect = x.window_rect(win)

        def covers_screen():
            return x.window_rect(win) == (0, 0, x.screen_width, x.screen_height)

        expect(wait_until(covers_screen, 5.0 * PATIENCE),
               f"full-screen window: expected 0,0 {x.screen_width}x{x.screen_height}, seen {x.window_rect(win)}")
        # Where the enlarged boards are, measured on the screen: a row across
        # the middle of the screen crosses both boards.
        def board_edges():
            row = [rgb == CELL_COLOUR for _, rgb in x.image(0, x.screen_height // 2, x.screen_width, 1).pixels()]
            return (row.index(True), len(row) - 1 - row[::-1].index(True)) if any(row) else None

        expect(wait_until(board_edges, 5.0 * PATIENCE), "no enlarged board across the middle of the screen")
        left_board, right_end = board_edges()
        # From the left board's first pixel to the right board's last.
        span = BOARDS["right"][0] + 7 * PITCH - 1 - BOARDS["left"][0]
        factor = (right_end + 1 - left_board) / span
        column = [rgb == CELL_COLOUR for _, rgb in x.image(left_board + 5, 0, 1, x.screen_height).pixels()]
        board_top = column.index(True)
        origin = (left_board - BOARDS["left"][0] * factor, board_top - BOARD_TOP * factor)  # of the client area

        # The designed window (its client area and a menu bar of about 20 px)
        # fills the screen's height, and stands in the middle of its width.
        window_height = x.screen_height / factor
        expect(CLIENT_H + 15 <= window_height <= CLIENT_H + 25,
               f"enlarged by {factor:.3f}, the window would be {window_height:.1f} px high at scale 1")
        middle = origin[0] + CLIENT_W * factor / 2
        expect(abs(middle - x.screen_width / 2) <= 2,
               f"the enlarged window's middle is at x {middle:.1f}, the screen's at {x.screen_width / 2}")
        cell_x, cell_y = cell_origin((0, 0), "left", 2)

        def at(client_x, client_y):
            return int(origin[0] + client_x * factor), int(origin[1] + client_y * factor)

        centre = at(cell_x + CELL / 2, cell_y + CELL / 2)
        corner = at(cell_x + 1, cell_y + 1)
        gap = at(cell_x + CELL + 0.5, cell_y + CELL / 2)
        # The very easy level marks the first number to find from the start.
        very_easy = "--level=very-easy" in command or (
            "--level" in command and command[command.index("--level") + 1:][:1] == ["very-easy"])
        two = HINT_COLOUR if very_easy else CELL_COLOUR

        def painted():
            return (x.pixel(0, x.screen_height - 1) == WINDOW_COLOUR and x.pixel(*corner) == two
                    and x.pixel(*gap) == WINDOW_COLOUR)

        expect(wait_until(painted, 5.0 * PATIENCE),
               f"enlarged board not where expected: corner {corner} {hex_colour(x.pixel(*corner))} "
               f"(expected {hex_colour(two)}), gap {gap} {hex_colour(x.pixel(*gap))}")
        size = int(CELL * factor)

        def found_pixels():
            return [p for p, rgb in x.image(corner[0], corner[1], size, size).pixels() if rgb == FOUND_COLOUR]

        x.click(*centre)
        expect(wait_until(lambda: len(found_pixels()) > 150 * factor * factor, 3.0 * PATIENCE),
               f"after clicking the enlarged left 2 at {centre}, too few {hex_colour(FOUND_COLOUR)} pixels: "
               f"{len(found_pixels())}")
        if "--kiosk" not in command:
            status = x.close_and_wait(win, proc, 10.0 * PATIENCE)
            expect(status == 0, f"exit status after WM_DELETE_WINDOW: expected 0, seen {status}")
            return f"full-screen window {rect}, factor {factor:.3f}, the enlarged 2 turned green, closed with status 0"

        # A locked board: what a child can reach neither ends the game nor
        # leaves the full screen. Given time to act on both, it has not.
        x.close(win)
        x.key("F11")
        try:
            status = wait_exit(proc, 2.0 * PATIENCE)
            raise CheckFailed(f"the locked board ended with status {status} after WM_DELETE_WINDOW and F11")
        except DriverError:
            pass
        expect(covers_screen(), f"after F11 the locked board is {x.window_rect(win)}, not the whole screen")
        x.click(*at(*touch_point((0, 0), "left", 3)))
        expect(wait_until(lambda: any(rgb == FOUND_COLOUR for _, rgb in x.image(
                   *at(*cell_origin((0, 0), "left", 3)), size, size).pixels()), 3.0 * PATIENCE),
               "after WM_DELETE_WINDOW and F11 the locked board no longer takes touches")
        x.key("q", "Control_L", "Shift_L")
        status = wait_exit(proc, 10.0 * PATIENCE)
        expect(status == 0, f"exit status after the teacher's Ctrl+Shift+Q: expected 0, seen {status}")
        return (f"locked full-screen window {rect}, factor {factor:.3f}, the 2 and 3 turned green, kept through "
                f"WM_DELETE_WINDOW and F11, ended by Ctrl+Shift+Q with status 0")


def main(argv):
    if len(argv) < 2:
        print(f"usage: {argv[0]} PROGRAM [ARG...]", file=sys.stderr)
        return 2
    # Stopped from outside: still end the program under test, on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    # The design's Russian, whatever the desktop's language: Wine tells a
    # Windows program its user's languages from the machine's locale, which no
    # variable of the tests reaches.
    command = argv[1:] + ["--language", "ru"]
    try:
        if "--fullscreen" in argv or "--kiosk" in argv:
            with Xvfb(1920, 1080) as server, Display(server.name) as x:
                summary = check_full_screen(server, x, command)
        else:
            with Xvfb(1024, 768) as server, Display(server.name) as x:
                summary = check_window(server, x, command)
    except (CheckFailed, DriverError, LimitError, OSError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    print(f"PASS: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
