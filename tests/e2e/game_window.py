"""Where things are in number-race's window and what colour they are, as the
window is designed: for the scripts that drive the real window (the
end-to-end check, the guide's screenshots)."""

TITLE = "Найди все числа от 2 до 50"
CLIENT_W, CLIENT_H = 942, 588
CELL, PITCH, BOARD_TOP = 56, 57, 88
CELL_COLOUR = (0xDD, 0xDD, 0xBB)
WINDOW_COLOUR = (0x80, 0xFF, 0xFF)
HINT_COLOUR = (0xFF, 0xFF, 0x00)
FOUND_COLOUR = (0x00, 0xFF, 0x00)
LOST_COLOUR = (0xFF, 0x00, 0x00)
ABOUT_COLOUR = (0x80, 0x80, 0xFF)
# Client coordinates of the banners' top left corners, and of the About panel.
BANNERS = {"left": (54, 231), "right": (520, 231)}
ABOUT_RECT = (104, 112, 612, 225)
# Each board's left edge and its arrangement, row by row.
BOARDS = {
    "left": (41, [[13, 43, 30, 5, 41, 24, 9], [38, 21, 49, 19, 16, 35, 47], [7, 33, 27, 11, 44, 3, 32],
                  [25, 17, 46, 6, 20, 37, 14], [34, 4, 23, 12, 50, 29, 42], [15, 48, 36, 40, 26, 8, 39],
                  [28, 10, 22, 45, 2, 31, 18]]),
    "right": (504, [[9, 45, 14, 25, 34, 3, 31], [20, 43, 30, 7, 18, 40, 12], [37, 24, 2, 47, 10, 27, 39],
                    [6, 41, 33, 15, 49, 22, 8], [29, 21, 48, 36, 17, 13, 44], [16, 50, 11, 26, 4, 38, 28],
                    [35, 32, 46, 19, 42, 23, 5]]),
}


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
    """A point of n's cell that no banner covers: a banner lies over the
    bottom of row 2 and the top of row 3."""
    x, y = cell_origin(client, side, n)
    row = (y - client[1] - BOARD_TOP) // PITCH
    return x + CELL // 2, y + (CELL - 5 if row == 3 else 4)
