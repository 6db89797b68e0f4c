"""What a screen reader learns from the real number-race over AT-SPI.

Run by run_atspi.sh inside a private D-Bus session on a private Xvfb:
    python3 atspi_test.py PROGRAM

It starts the accessibility bus, says that a screen reader is on (as Orca
does), starts PROGRAM and then, as a screen reader would, reads the tree and
listens to the events. It clicks and types through AT-SPI's own XTest input,
like a person at the keyboard and mouse, and checks what a screen reader
speaks of its own accord: a notification that shows (Orca reads its role,
name and texts), and the object that takes the focus (read with the panel
around it, its name and texts). A label's changed name
is not among them: Orca ignores it.

The game says each player's newest count at most once a second, which is
as fast as a screen reader can speak, and the results at once; every
message shows in a notification of its own.

Orca does not act on every "showing" it receives: it skips one when, by the
time it gets to it, a newer "showing" of the same object has already come in
(Orca's "appears to be duplicate state-changed event"). The listener counts
what such an Orca, running up to ORCA_LAG seconds behind, would still speak.
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

from limits import LimitError, stop_process  # noqa: E402

CAPTION = "Найди все числа от 2 до 50"
PLAYERS = ("Игрок 1", "Игрок 2")
WON, LOST = "Вы выиграли", "Вы проиграли"
ABOUT = "О программе"
PURPOSE = "Программа предназначена для развития памяти и внимания"
LEVEL = "Уровень: %s"

KEYSYMS = {"Return": 0xFF0D, "KP_Enter": 0xFF8D, "Escape": 0xFF1B}
PATIENCE = float(os.environ.get("ATSPI_PATIENCE", "10"))
# How far behind the events a busy screen reader may fall; a child's fast
# pace is five touches a second.
ORCA_LAG = 1.0
FAST_PACE = 0.2
# The game's spacing of one player's counts, less what the bus may bunch up.
COUNT_SPACING = 1.0
SPACING_SLACK = 0.3
BOARDS = ("Поле игрока 1", "Поле игрока 2")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(until=None, timeout=PATIENCE):
    """Runs the GLib loop, which delivers the events, until `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until is not None and until():
            return True
        time.sleep(0.01)
    return until is None


def wait_for(until, what, seen):
    """pump(until), failing with what was waited for and seen() if it never holds."""
    if not pump(until):
        raise Failure("waited %g s for %s; saw: %s" % (PATIENCE, what, seen()))


def names(root, role):
    """The names of the objects of a role below root, for a message."""
    try:
        return repr([o.name for o in below(root) if o.getRole() == role])
    except GLib.Error as e:
        return "a tree that could not be read (%s)" % e.message


def start_accessibility_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def owned():
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                              GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 10000, None)
        return reply.unpack()[0]

    wait_for(owned, "at-spi-bus-launcher to own org.a11y.Bus",
             lambda: "no owner; the launcher %s" % ("running" if launcher.poll() is None
                                                      else "ended with status %s" % launcher.returncode))
    # What a screen reader sets when it starts; applications read it when they start.
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)
    return launcher


class Heard:
    """The events a screen reader acts on, as (kind, role, name, detail)."""

    def __init__(self):
        self.events = []
        # Every "showing" as it came in: (time, object, appeared).
        self.showings = []
        self.focus = None
        self.heard_at = []  # when each notification came in
        pyatspi.Registry.registerEventListener(
            self._on_event, "object:state-changed:showing", "object:state-changed:focused", "focus:",
            "object:property-change:accessible-name")

    def _on_event(self, event):
        try:
            role = event.source.getRole()
            name = event.source.name
        except Exception:  # an object that is already gone says nothing
            return
        if event.type.startswith("object:state-changed:showing"):
            showing = (time.monotonic(), event.source, bool(event.detail1))
            self.showings.append(showing)
            # Only a notification is read as it shows, and only when it appears.
            if role == pyatspi.ROLE_NOTIFICATION and event.detail1:
                self.events.append(("notification", name, showing))
                self.heard_at.append(showing[0])
        elif event.type.startswith("focus"):
            # Told again that the focus is where it is, a screen reader says nothing.
            if event.source == self.focus:
                return
            self.focus = event.source
            if role not in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU):
                self.events.append(("focus", role, name))

    def _spoken(self, event):
        """Whether an Orca that gets to the event ORCA_LAG seconds late still speaks it."""
        if event[0] != "notification":
            return True
        showing = event[2]
        newest = [s for s in self.showings if s[0] <= showing[0] + ORCA_LAG][-1]
        return newest is showing or newest[1] != showing[1] or not newest[2]

    def take_counts(self, newest, what):
        """Waits until each player's newest count has been heard, then checks
        that the counts came as a screen reader can follow them: at most one
        a second for each player, forward only, the newest last."""
        def last(player):
            said = [e[1] for e in self.events if e[1].startswith(player + ": ")]
            return said[-1] if said else None

        pump(lambda: all(last(p) == "%s: %d" % (p, n) for p, n in zip(PLAYERS, newest)))
        pump(timeout=max(0.3, ORCA_LAG))
        got, self.events = self.events, []
        dropped = [e[1] for e in got if not self._spoken(e)]
        self.showings = []
        check(not dropped, "%s: a screen reader %.1f s behind would drop %r" % (what, ORCA_LAG, dropped))
        check(len({e[2][1] for e in got}) == len(got), "%s: an object spoke twice" % what)
        for player, n in zip(PLAYERS, newest):
            said = [(e[2][0], int(e[1].split(": ")[1])) for e in got if e[1].startswith(player + ": ")]
            check(said and said[-1][1] == n, "%s: %s's last count is %r, not %d" % (what, player, said[-1:], n))
            numbers = [number for _, number in said]
            check(numbers == sorted(set(numbers)), "%s: %s's counts went %r" % (what, player, numbers))
            gaps = [b[0] - a[0] for a, b in zip(said, said[1:])]
            check(all(gap >= COUNT_SPACING - SPACING_SLACK for gap in gaps),
                  "%s: %s's counts came %s s apart" % (what, player, ", ".join("%.2f" % g for g in gaps)))
        others = [e[1] for e in got if not e[1].startswith(tuple(p + ": " for p in PLAYERS))]
        check(not others, "%s: heard %r besides the counts" % (what, others))
        return [e[1] for e in got]

    def take(self, expected, what):
        """Waits until `expected` has been heard, then checks that nothing else was."""
        pump(lambda: len(self.events) >= len(expected))
        # Anything more that was said (twice, say); silence is awaited longer,
        # so that a late word is not blamed on the next step.
        pump(timeout=max(0.3, ORCA_LAG) if expected else PATIENCE / 10)
        got, self.events = self.events, []
        dropped = [e[1] for e in got if not self._spoken(e)]
        got = [e[:2] if e[0] == "notification" else e for e in got]
        self.showings = []
        # An expected text may be a pattern: a time, say, that the test cannot know.
        def fits(heard, wanted):
            if isinstance(wanted[1], re.Pattern):
                return heard[0] == wanted[0] and wanted[1].fullmatch(heard[1]) is not None
            return heard == wanted
        check(len(got) == len(expected) and all(map(fits, got, expected)),
              "%s: heard %r, expected %r" % (what, got, expected))
        check(not dropped, "%s: a screen reader %.1f s behind would drop %r" % (what, ORCA_LAG, dropped))


def below(root):
    """Every object below root, level by level."""
    level = [root]
    while level:
        level = [child for parent in level for child in parent if child is not None]
        yield from level


def search(root, predicate):
    return next((o for o in below(root) if predicate(o)), None)


def lookup(root, role, name):
    """The object if it is there now. An object may go while the tree is read
    (a menu closing), and a reply may be late on a busy machine: either is an
    object not found this time, where pyatspi's own search would go on and
    pass over the part of the tree it could not read."""
    try:
        return search(root, lambda o: o.getRole() == role and o.name == name)
    except GLib.Error:
        return None


def find(root, role, name):
    """The object, waited for as the tree settles."""
    found = None

    def there():
        nonlocal found
        found = lookup(root, role, name)
        return found is not None

    wait_for(there, "a %s named %r in the tree" % (role, name), lambda: "the %ss %s" % (role, names(root, role)))
    return found


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def click(obj, near_top=False):
    """A left click on the object's middle, or its upper part where a banner may cover the rest."""
    x, y, width, height = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(width > 0 and height > 0, "%r has no place on the screen" % obj.name)
    at_y = y + 8 if near_top else y + height // 2
    pyatspi.Registry.generateMouseEvent(x + width // 2, at_y, "b1c")


def press(key):
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[key], None, pyatspi.KEY_SYM)


def find_app(name):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        return any(app is not None and app.name == name for app in desktop)

    wait_for(found, "the program %r on the accessibility bus" % name,
             lambda: "the programs %r" % [app and app.name for app in pyatspi.Registry.getDesktop(0)])
    return next(app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == name)


def open_about(root, heard):
    click(find(root, pyatspi.ROLE_MENU_ITEM, "Справка"))
    # The open menu is a window of its own, beside the main window.
    wait_for(lambda: lookup(root, pyatspi.ROLE_MENU_ITEM, ABOUT) is not None, "the Help menu's About entry",
             lambda: "the menu items %s" % names(root, pyatspi.ROLE_MENU_ITEM))
    entry = find(root, pyatspi.ROLE_MENU_ITEM, ABOUT)
    wait_for(lambda: showing(entry), "the Help menu to open", lambda: "its About entry %s" % entry.getState().getStates())
    click(entry)
    heard.take([("focus", pyatspi.ROLE_PUSH_BUTTON, "OK")], "opening the About panel")


def session(program):
    heard = Heard()
    app = subprocess.Popen([program])
    try:
        root = find_app("number-race")
        wait_for(lambda: lookup(root, pyatspi.ROLE_FRAME, CAPTION), "a window %r" % CAPTION,
                 lambda: "the windows %s" % names(root, pyatspi.ROLE_FRAME))
        frame = find(root, pyatspi.ROLE_FRAME, CAPTION)
        wait_for(lambda: showing(frame) and lookup(frame, pyatspi.ROLE_LABEL, "Игрок 1: 2"),
                 "the window to show with the left 2",
                 lambda: "the window's states %s" % frame.getState().getStates())
        pump(timeout=0.5)
        heard.events.clear()

        # The tree: cells and banners are labels with whose they are; the
        # announcer's voices are notifications, hidden until they have
        # something to say.
        cells = {(side, n): find(frame, pyatspi.ROLE_LABEL, "%s: %d" % (player, n))
                 for side, player in enumerate(PLAYERS) for n in range(2, 51)}
        # Each board a group of its own 49 cells, so that a screen reader
        # finds the cell under the pointer without asking all of them.
        boards = [find(frame, pyatspi.ROLE_PANEL, name) for name in BOARDS]
        for side, board in enumerate(boards):
            check(board.childCount == 49, "%r holds %d objects, not its 49 cells" % (board.name, board.childCount))
            check(all(cells[(side, n)].parent == board for n in range(2, 51)),
                  "a cell of %s is not on %r" % (PLAYERS[side], board.name))
        banners = [find(frame, pyatspi.ROLE_LABEL, "%s: %s" % (player, WON)) for player in PLAYERS]
        # The level in force, which its greyed entry cannot say.
        check(search(root, lambda o: o.name == LEVEL % "Простой") is not None,
              "no menu says the level in force")
        panel = find(frame, pyatspi.ROLE_PANEL, ABOUT)
        for hidden in banners + [panel]:
            check(not showing(hidden), "%r shows at the start" % hidden.name)
        # Orca speaks a focused object with the panel around it: its name and
        # the labels inside it that label nothing.
        check(find(panel, pyatspi.ROLE_PUSH_BUTTON, "OK").parent == panel, "OK is not in the About panel")
        texts = [label.name for label in below(panel)
                 if label.getRole() == pyatspi.ROLE_LABEL and not label.getRelationSet()]
        check(len(texts) == 3 and PURPOSE in texts[0],
              "the About panel holds %r, not its three texts" % texts)

        # A touch that counts is announced with whose board and which number;
        # one that does not count says nothing.
        click(cells[(0, 3)])
        click(cells[(1, 7)])
        heard.take([], "wrong numbers")
        for n in range(2, 5):
            click(cells[(0, n)])
            heard.take([("notification", "Игрок 1: %d" % n)], "left %d" % n)
        # Both children at a fast pace, their touches interleaved: each
        # player's newest count about once a second, never all of them.
        for n in range(5, 50):
            click(cells[(0, n)])
            pump(timeout=FAST_PACE)
            if n - 3 <= 25:
                click(cells[(1, n - 3)])
                pump(timeout=FAST_PACE)
        said = heard.take_counts((49, 25), "both players at %d touches a second" % round(1 / FAST_PACE))
        check(len(said) < (45 + 24) // 2, "every count was said: %r" % said)

        # The win: the number, then both results, each with whose it is, then
        # what the race came to: each child touched one wrong number first.
        click(cells[(0, 50)])
        heard.take([("notification", "Игрок 1: 50"), ("notification", "Игрок 1: " + WON),
                    ("notification", "Игрок 2: " + LOST),
                    ("notification", re.compile(r"Время забега: \d+:\d\d\. Игрок 1: найдено до 50, неверных касаний: 1\. "
                                                r"Игрок 2: найдено до 25, неверных касаний: 1\. Счёт урока: 1 : 0\."))],
                   "the win")
        check(all(showing(banner) for banner in banners), "a banner is not showing after the win")
        click(cells[(1, 26)], near_top=True)
        heard.take([("notification", "Игрок 2: 26")], "the loser plays on")

        # The About panel is read as it opens, OK takes the focus, and each of
        # these keys closes it; the focus goes back to the window.
        for key in ("Return", "KP_Enter", "Escape"):
            open_about(root, heard)
            check(showing(panel), "the About panel is not showing")
            press(key)
            wait_for(lambda: not showing(panel), "%s to close the About panel" % key,
                     lambda: "the panel %s" % panel.getState().getStates())
            heard.take([("focus", pyatspi.ROLE_FRAME, CAPTION)], "closing the About panel with " + key)
        check(app.poll() is None, "the program ended by itself (status %s)" % app.returncode)
    finally:
        stop_process(app, PATIENCE)


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_test.py PROGRAM", file=sys.stderr)
        return 2
    # A reply the program is still busy with is waited for, as long as any
    # step of the test would wait, instead of failing after libatspi's 0.8 s:
    # on a loaded machine the program's replies can take longer than that.
    pyatspi.setTimeout(int(PATIENCE * 1000), -1)
    launcher = start_accessibility_bus()
    try:
        session(sys.argv[1])
    except (Failure, LimitError) as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        stop_process(launcher)
    print("PASS: the tree, the newest numbers found, both results and the About panel reach the screen reader")
    return 0


if __name__ == "__main__":
    sys.exit(main())
