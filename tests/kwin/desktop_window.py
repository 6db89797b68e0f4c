#!/usr/bin/python3
"""A plain desktop behind every window, as Plasma's shell puts one: an X11
window of the desktop's type over all outputs, in one dark colour that is
none of the game's. Bare KWin draws nothing where no window is, and a
picture once drawn there stays."""

import sys

from Xlib import X, display

d = display.Display()
screen = d.screen()
root = screen.root
geometry = root.get_geometry()
window = root.create_window(0, 0, geometry.width, geometry.height, 0, screen.root_depth,
                            background_pixel=0x202020, event_mask=X.ExposureMask | X.StructureNotifyMask)
window.change_property(d.intern_atom("_NET_WM_WINDOW_TYPE"), d.intern_atom("ATOM"), 32,
                       [d.intern_atom("_NET_WM_WINDOW_TYPE_DESKTOP")])
window.set_wm_name("desktop")
window.map()
d.sync()
while True:
    event = d.next_event()
    if event.type == X.MapNotify:
        print("mapped", flush=True)
    elif event.type == X.DestroyNotify:
        sys.exit(0)
