"""Where things are in number-race's window and what colour they are, as the
window is built: for the scripts that drive the real window (the end-to-end
check, the guide's screenshots). All of it comes from layout/layout.json,
from which the window is built; NUMBER_RACE_LAYOUT may name another (an
installed package's tests name the checkout's)."""

import json
import os

_HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUT_FILE = os.environ.get("NUMBER_RACE_LAYOUT") or os.path.join(_HERE, "..", "..", "layout", "layout.json")

try:
    with open(LAYOUT_FILE, encoding="utf-8") as _file:
        _layout = json.load(_file)
except OSError as e:
    raise OSError(f"no window layout at {LAYOUT_FILE} ({e.strerror}): "
                  f"name the checkout's layout/layout.json in NUMBER_RACE_LAYOUT") from None


def _rgb(text):
    """ "#RRGGBB" as (r, g, b)."""
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# The caption, as the window is found by it: the program's own text.
TITLE = "Найди все числа от 2 до 50"
CLIENT_W, CLIENT_H = _layout["client"]["width"], _layout["client"]["height"]
CELL, PITCH, BOARD_TOP = _layout["cell"]["size"], _layout["cell"]["pitch"], _layout["boardTop"]
_colours = _layout["colours"]
CELL_COLOUR = _rgb(_colours["cell"])
WINDOW_COLOUR = _rgb(_colours["window"])
HINT_COLOUR = _rgb(_colours["hint"])
FOUND_COLOUR = _rgb(_colours["found"])
LOST_COLOUR = _rgb(_colours["lost"])
ABOUT_COLOUR = _rgb(_colours["about"])
# Client coordinates of the banners' top left corners, and of the About panel.
BANNERS = {side: (at["x"], at["y"]) for side, at in _layout["banners"].items()}
BANNER_W, BANNER_H = _layout["bannerSize"]["width"], _layout["bannerSize"]["height"]
ABOUT_RECT = tuple(_layout["about"][k] for k in ("x", "y", "width", "height"))
# Client rectangles (x, y, width, height) of the results after a race: each
# child's under their board, the race's time and the lesson's score below.
RESULTS = {name: tuple(rect[k] for k in ("x", "y", "width", "height")) for name, rect in _layout["results"].items()}
BLACK = _rgb(_colours["black"])
# Each board's left edge and its arrangement, row by row.
BOARDS = {side: (board["left"], board["rows"]) for side, board in _layout["boards"].items()}


def client_origin(window_rect):
    """Root coordinates of the client area's top left: below the menu bar."""
    left, top, _, height = window_rect
    return left, top + (height - CLIENT_H)


def cell_origin(client, side, n):
    """Root coordinates of the top left corner of the cell showing n on side's board."""
    board_left, rows = BOARDS[side]
    row = next(r for r, numbers in enumerate(rows) if n in numbers)
    col = rows[row].index(n)
    return client[0] + board_left + PITCH * col, client[1] + BOARD_TOP + PITCH * row


def touch_point(client, side, n):
    """A point of n's cell that no banner covers: across the middle of the
    larger part of the cell above or below the banners' band."""
    x, y = cell_origin(client, side, n)
    top, bottom = y - client[1], y - client[1] + CELL  # of the cell, bottom exclusive
    band = (BANNERS[side][1], BANNERS[side][1] + BANNER_H)
    if bottom <= band[0] or top >= band[1]:
        return x + CELL // 2, y + CELL // 2
    above, below = max(0, band[0] - top), max(0, bottom - band[1])
    inside = (top, band[0]) if above >= below else (band[1], bottom)
    return x + CELL // 2, client[1] + (inside[0] + inside[1]) // 2
