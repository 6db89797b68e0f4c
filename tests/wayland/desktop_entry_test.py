#!/usr/bin/python3
"""The installed game as GNOME Shell sees it: its dock and overview show a
window under its program's name and icon only when the window names the
program's menu entry, by its X11 WM_CLASS or its Wayland app id.

    desktop_entry_test.py FOLDER   (where the package's check left the .deb)

Unpacks the package as dpkg installs it, into a folder of its own; starts
GNOME Shell, headless, with that folder's share among the places it reads
menu entries and icons from; starts the unpacked program both ways (as the
game starts on GNOME, and through Qt's own Wayland plugin); and asks the
Shell (org.gnome.Shell.Introspect) which program each window belongs to.
"""

import glob
import os
import signal
import sys
import tempfile
import time

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "e2e"))

from gi.repository import GLib  # noqa: E402

from game_window import TITLE  # noqa: E402
from limits import LimitError, run, stop_process  # noqa: E402
from mutter_session import MutterSession  # noqa: E402

PATIENCE = float(os.environ.get("E2E_PATIENCE", "1"))
ENTRY = "number-race.desktop"
# The Shell answers these only to the desktop portal, or in its unsafe mode;
# on the test's own bus the test may take the portal's name.
PORTAL = "org.freedesktop.impl.portal.desktop.gnome"
DO_NOT_QUEUE = 4  # RequestName's flag: the name now, or not at all
X11, WAYLAND = 1, 0  # the Shell's client types


def desktop_entry(path):
    """The [Desktop Entry] group's keys."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, _, value = line.partition("=")
                keys[key] = value
    return keys


def all_windows(session):
    reply = session.bus.call_sync("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                                  "org.gnome.Shell.Introspect", "GetWindows", None,
                                  GLib.VariantType("(a{ta{sv}})"), 0, 10000, None)
    return list(reply.unpack()[0].values())


def shell_windows(session):
    return [w for w in all_windows(session) if w.get("title") == TITLE]


def titles(session):
    """What the Shell lists, for a message."""
    return repr([w.get("title") for w in all_windows(session)])


def main():
    debs = glob.glob(os.path.join(sys.argv[1], "*.deb"))
    if len(debs) != 1:
        print(f"FAIL  expected one .deb in {sys.argv[1]}, found {len(debs)}")
        return 1
    deb = debs[0]
    failures = []
    with tempfile.TemporaryDirectory(prefix="number-race-installed-") as root:
        run(["dpkg-deb", "-x", deb, root], 120, "dpkg-deb to unpack the package", check=True)
        share = os.path.join(root, "usr", "share")
        entry = desktop_entry(os.path.join(share, "applications", ENTRY))
        icon = entry.get("Icon", "")
        icons = [os.path.join(dirpath, name) for dirpath, _, names in os.walk(os.path.join(share, "icons"))
                 for name in names if os.path.splitext(name)[0] == icon]
        if not icons:
            failures.append(f"no icon named {icon!r} (the entry's Icon) among the package's icons")
        program = os.path.join(root, "usr", "games", entry.get("Exec", "").split()[0])

        # Where Debian puts games, which the Shell finds by the entry's Exec:
        # it hides an entry whose program is not on the PATH.
        games = os.path.dirname(program)
        session = {"XDG_DATA_DIRS": f"{share}:/usr/share", "PATH": f"{games}:{os.environ['PATH']}"}
        with MutterSession(shell=True, environment=session) as s:
            s.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "RequestName", GLib.Variant("(su)", (PORTAL, DO_NOT_QUEUE)), None, 0, 5000, None)
            ways = [("as the game starts on GNOME", {}, X11),
                    ("through Qt's Wayland plugin", {"QT_QPA_PLATFORM": "wayland"}, WAYLAND)]
            for way, variables, client in ways:
                game = s.launch([program], variables, log="game")
                deadline = time.monotonic() + 15 * PATIENCE
                windows = shell_windows(s)
                while not windows and time.monotonic() < deadline and game.poll() is None:
                    time.sleep(0.2)
                    windows = shell_windows(s)
                if not windows:
                    failures.append(f"{way}: waited {15 * PATIENCE:g} s for a window titled {TITLE!r}; saw the "
                                    f"game {'running' if game.poll() is None else f'end ({game.returncode})'} "
                                    f"and GNOME Shell list windows titled {titles(s)}")
                elif len(windows) != 1:
                    failures.append(f"{way}: GNOME Shell lists {len(windows)} windows titled {TITLE!r}")
                elif windows[0]["client-type"] != client:
                    failures.append(f"{way}: the window came by the other window system "
                                    f"(the Shell's client type {windows[0]['client-type']})")
                elif windows[0]["app-id"] != ENTRY:
                    failures.append(f"{way}: GNOME Shell counts the window as {windows[0]['app-id']!r}, "
                                    f"not {ENTRY!r} (the window's class {windows[0].get('wm-class')!r})")
                else:
                    print(f"ok    {way}: the window is {ENTRY}, named {entry.get('Name')!r}, icon {icon!r}")
                stop_process(game)
                gone = time.monotonic() + 10 * PATIENCE
                while shell_windows(s):
                    if time.monotonic() > gone:
                        failures.append(f"{way}: waited {10 * PATIENCE:g} s after the game ended for its window "
                                        f"to go; saw GNOME Shell still list windows titled {titles(s)}")
                        return report(failures)
                    time.sleep(0.1)
    return report(failures)


def report(failures):
    for failure in failures:
        print(f"FAIL  {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    # Ended from outside (CTest's time limit), the session still stops.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda received, _: sys.exit(128 + received))
    try:
        sys.exit(main())
    except LimitError as e:
        sys.exit(f"FAIL  {e}")
