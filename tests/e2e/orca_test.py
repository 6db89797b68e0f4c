"""What the real Orca says while two children race on number-race.

Run by run_orca.sh inside a private D-Bus session on a private Xvfb:
    python3 orca_test.py PROGRAM

It starts the accessibility bus, speech-dispatcher with its silent dummy
voice, and Orca with its debug log; then the program, driven by real X
pointer presses and keys (XTest), as children and a teacher at the board
would. Everything is judged from Orca's debug log, which holds each thing
Orca sends to speech as a line "HH:MM:SS.ffffff - SPEECH OUTPUT: '…'".

ORCA_PACE sets the presses a second during the race (5 unless told).
"""

import datetime
import os
import re
import subprocess
import sys
import time

from Xlib import X

from limits import LimitError, log_tail, stop_process
from xdriver import Display, DriverError, wait_until
from game_window import TITLE, client_origin, touch_point
from atspi_test import Failure, check, start_accessibility_bus

PLAYERS = ("Игрок 1", "Игрок 2")
WON, LOST = "Вы выиграли", "Вы проиграли"
PURPOSE = "Программа предназначена для развития памяти и внимания"
LEVEL = "Уровень: Простой"
PACE = float(os.environ.get("ORCA_PACE") or "5")
if not 0.5 <= PACE <= 20:
    sys.exit("ORCA_PACE: presses a second, from 0.5 to 20, not %r" % os.environ["ORCA_PACE"])
# How long a child may wait to hear a count or a result.
WITHIN = 3.0
WORK = os.environ["ORCA_WORK"]
LOG = os.path.join(WORK, "orca-debug.log")

# What /usr/bin/orca does, without its refusal to start beside another Orca of
# the same user on another display (a colleague's, say), and with the log
# written line by line, so the test can wait for what Orca says.
LAUNCH = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca, settings_manager
# Orca 43 (Debian 12) hands its settings manager out from orca; later
# versions (48 in Debian 13) from settings_manager, with names in snake case.
if hasattr(settings_manager, "get_manager"):
    manager = settings_manager.get_manager()
    prefs_dir = manager.get_prefs_dir
else:
    manager = orca.getSettingsManager()
    prefs_dir = manager.getPrefsDir
# No braille display here: its retries only fill the log.
manager.activate(sys.argv[2], {"enableBraille": False})
sys.path.insert(0, prefs_dir())
sys.exit(orca.main())
"""

STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (.*)$")
CONTINUED = " " * len("00:00:00.000000 - ")
# The text, then the voice as a dict: "SPEECH OUTPUT: 'Файл.'{'established': False}";
# Orca 48 nests another in it: "… {'established': False, 'family': {'name': None, …}}".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{'.*\}$", re.DOTALL)
COUNT = re.compile(r"(Игрок [12]): (\d+)(?!\d)")
RESULT = re.compile(r"(Игрок [12]): (%s|%s)" % (WON, LOST))
# What the race came to, after the banners: the left child won, both played
# every number up to the end, none touched wrongly; the time as it came.
RACE_RESULTS = re.compile(r"Время забега: \d+:\d\d\. Игрок 1: найдено до 50, неверных касаний: 0\. "
                          r"Игрок 2: найдено до 49, неверных касаний: 0\. Счёт урока: 1 : 0\.")

# Where Orca's focus went: "Changing locusOfFocus from … to [push button | OK]"
# in Orca 43, "Changing locus of focus from … to [button: 'OK']. Notify: True" in 48.
FOCUS_CHANGE = re.compile(r"Changing (?:locusOfFocus|locus of focus) from .* to (\[.*\])")


def focus_on_ok(line):
    change = FOCUS_CHANGE.search(line)
    return bool(change) and change.group(1) in ("[push button | OK]", "[button: 'OK']")


# The log tells only the time of day: times here count from the midnight
# before the test began, so that a test across midnight still adds up.
DAY = datetime.datetime.now().replace(hour=0, minute=0, second=0, microsecond=0)


class OrcaLog:
    """Orca's debug log as (seconds of the day, line), read as it grows."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        out = []
        days = 0
        for line in text.splitlines():
            m = STAMP.match(line)
            if m:
                t = int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
                if out and t + days * 86400 < out[-1][0] - 43200:
                    days += 1
                out.append((t + days * 86400, m.group(4)))
            elif out and line.startswith(CONTINUED):
                # A text with a line break goes on in the log's next line,
                # indented past the time: the About panel's texts do.
                t, head = out[-1]
                out[-1] = (t, head + "\n" + line[len(CONTINUED):])
        return out

    def spoken(self, since=0.0):
        """(time, text) of every utterance sent to speech since `since`."""
        out = []
        for t, line in self.lines():
            m = SPOKEN.match(line)
            if m and t >= since:
                out.append((t, m.group(1)))
        return out

    def wait_spoken(self, predicate, since, timeout):
        found = wait_until(lambda: [s for s in self.spoken(since) if predicate(s[1])], timeout)
        return found or []


def now():
    return (datetime.datetime.now() - DAY).total_seconds()


def start_speech(env):
    """speech-dispatcher of this session, on its usual socket, which Orca finds."""
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
    logs = os.path.join(WORK, "speechd-log")
    os.makedirs(logs, exist_ok=True)
    server = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--config-dir", config, "--log-dir", logs, "--log-level", "4",
         "--timeout", "0", "--communication-method", "unix_socket", "--socket-path", "default",
         "--pid-file", os.path.join(WORK, "speechd.pid")],
        env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(WORK, "speechd.err"), "w"))
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    check(wait_until(lambda: os.path.exists(socket) or server.poll() is not None, 10) and server.poll() is None,
          "waited 10 s for speech-dispatcher's socket %s; saw it %s; %s"
          % (socket, "running" if server.poll() is None else "end with status %s" % server.returncode,
             log_tail(os.path.join(WORK, "speechd.err"))))
    return server


def stop(process):
    if process is not None:
        stop_process(process)


def report(spoken, origin):
    return "\n".join("  %+7.2f s  %s" % (t - origin, text) for t, text in spoken)


def race(x, client, log):
    """Both boards alternately, left 2, right 2, left 3 … left 50: the left wins.
    Returns each press as (time, player, number)."""
    presses = []
    order = []
    for n in range(2, 50):
        order += [("left", 0, n), ("right", 1, n)]
    order.append(("left", 0, 50))
    start = time.monotonic() + 0.5
    for i, (side, player, n) in enumerate(order):
        # On a fixed timetable, so that a slow press does not slow the pace.
        delay = start + i / PACE - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        x.click(*touch_point(client, side, n))
        presses.append((now(), PLAYERS[player], n))
    return presses


def judge_race(spoken, presses):
    """The faults in what was heard of the race, and the measured figures."""
    faults = []
    first, last = presses[0][0], presses[-1][0]
    counts = [(t, m.group(1), int(m.group(2))) for t, text in spoken for m in COUNT.finditer(text)]
    results = [(t, m.group(1) + ": " + m.group(2)) for t, text in spoken for m in RESULT.finditer(text)]

    # The results: both, each once, the winner's first, soon after the win.
    expected = [PLAYERS[0] + ": " + WON, PLAYERS[1] + ": " + LOST]
    said = [r for _, r in results]
    if said != expected:
        faults.append("results heard %r, expected %r once each in that order" % (said, expected))
    late = [(r, t - last) for t, r in results if t - last > WITHIN]
    if late:
        faults.append("results heard later than %g s after the win: %s"
                      % (WITHIN, ", ".join("%s at +%.2f s" % x for x in late)))
    # Then the race's figures, once, soon after.
    figures = [t for t, text in spoken if RACE_RESULTS.search(text)]
    if len(figures) != 1:
        faults.append("the race's figures (%s) heard %d times, not once" % (RACE_RESULTS.pattern, len(figures)))
    elif results and figures[0] < results[-1][0]:
        faults.append("the race's figures heard before the banners' results")
    elif figures[0] - last > WITHIN + 2:
        faults.append("the race's figures heard %.2f s after the win" % (figures[0] - last))

    for player in PLAYERS:
        own = [(t, n) for t, p, n in presses if p == player]
        heard = [(t, n) for t, p, n in counts if p == player]
        # No count after a higher one of the same player.
        top = 0
        for t, n in heard:
            if n < top:
                faults.append("%s: %d heard after %d (at %+.2f s)" % (player, n, top, t - first))
            top = max(top, n)

        # The newest count heard often enough: a count is fresh when it was
        # the player's newest at some moment in the WITHIN seconds before it
        # was heard; between the player's first and last press no WITHIN
        # seconds pass without a fresh one.
        def newest_at(moment):
            done = [n for t, n in own if t <= moment]
            return done[-1] if done else None

        fresh = []
        for t, n in heard:
            window = [newest_at(t - WITHIN)] + [m for u, m in own if t - WITHIN < u <= t]
            if n in window:
                fresh.append(t)
        marks = [own[0][0]] + [t for t in fresh if own[0][0] <= t <= own[-1][0]] + [own[-1][0]]
        gaps = [(b - a, a) for a, b in zip(marks, marks[1:]) if b - a > WITHIN]
        for gap, at in gaps:
            faults.append("%s: no fresh count heard for %.2f s from %+.2f s" % (player, gap, at - first))

    numbers = {(p, n) for _, p, n in counts if 2 <= n <= 50}
    pressed = {(p, n) for _, p, n in presses}
    return faults, len(numbers & pressed), len(pressed), len(set(said) & set(expected))


def flood_lines(log, since):
    return [(t, line) for t, line in log.lines()
            if t >= since and ("FLOOD?" in line or "due to flood" in line
                               or re.search(r"[1-9]\d* events pruned", line))]


def menu_level(x, log):
    """F10 opens the menu bar's first menu; → the settings, whose first entry
    is the level's submenu, named with the level in force."""
    since = now()
    x.key("F10")
    time.sleep(0.7)
    x.key("Right")
    heard = log.wait_spoken(lambda text: LEVEL in text, since, 6)
    x.key("Escape")
    time.sleep(0.3)
    x.key("Escape")
    time.sleep(0.7)
    return heard, log.spoken(since)


def about(x, log):
    """Справка → О программе with the keys: the panel is read and OK takes the
    focus. ← from the first menu goes round to the last, Справка, whose only
    entry О программе has the focus."""
    since = now()
    x.key("F10")
    time.sleep(0.7)
    x.key("Left")
    time.sleep(0.7)
    x.key("Return")
    read = log.wait_spoken(lambda text: PURPOSE in text, since, 6)
    wait_until(lambda: any(focus_on_ok(line) for t, line in log.lines() if t >= since), 3)
    focus = [line for t, line in log.lines() if t >= since and FOCUS_CHANGE.search(line)]
    x.key("Return")
    time.sleep(0.5)
    return read, focus, log.spoken(since)


def session(program):
    env = dict(os.environ)
    log = OrcaLog(LOG)
    speech = orca = app = None
    x = Display(os.environ["DISPLAY"])
    try:
        speech = start_speech(env)
        prefs = os.path.join(WORK, "orca-prefs")
        os.makedirs(prefs)
        orca = subprocess.Popen(["/usr/bin/python3", "-c", LAUNCH, LOG, prefs], env=env,
                                stdout=open(os.path.join(WORK, "orca.out"), "w"), stderr=subprocess.STDOUT)
        # Orca greets once its speech works, and hands the greeting on to
        # speech-dispatcher: else its log would tell what no one could hear.
        check(log.wait_spoken(lambda text: True, 0, 20),
              "waited 20 s for Orca's first words; saw none; %s" % log_tail(os.path.join(WORK, "orca.out")))
        check(wait_until(lambda: any(line.startswith("SPEECH DISPATCHER: Speaking") for _, line in log.lines()), 5),
              "waited 5 s for Orca's speech to reach speech-dispatcher; saw its log end:\n%s"
              % "\n".join(line for _, line in log.lines()[-30:]))

        app = subprocess.Popen([program], env=env)
        win = x.find_window(TITLE, timeout=15, process=app)
        client = client_origin(x.window_rect(win))
        # There is no window manager to give the new window the keyboard, and
        # Orca follows only the active window: what a window manager does.
        x.dpy.set_input_focus(win, X.RevertToParent, X.CurrentTime)
        x.dpy.sync()
        # Orca reads the window as it gets the focus; then it is ready for it.
        check(log.wait_spoken(lambda text: TITLE in text, 0, 15),
              "waited 15 s for Orca to read the window %r; saw it say:\n%s" % (TITLE, report(log.spoken(), now())))
        time.sleep(1.0)

        faults = []
        level, heard = menu_level(x, log)
        if not level:
            faults.append("the level in force (%r) was not heard in the menu; heard:\n%s"
                          % (LEVEL, report(heard, heard[0][0] if heard else now())))
        time.sleep(1.0)

        race_start = now()
        presses = race(x, client, log)
        time.sleep(WITHIN + 2)
        spoken = log.spoken(race_start)
        race_faults, numbers, of, results = judge_race(spoken, presses)
        floods = flood_lines(log, race_start)
        drops = [line for _, line in floods if "due to flood" in line or "pruned" in line]
        pruned = sum(int(m.group(1)) for _, line in floods for m in [re.search(r"(\d+) events pruned", line)] if m)
        dropped = sum(1 for _, line in floods if "Not processing this event due to flood" in line) + pruned
        if floods:
            faults.append("Orca flooded (%d events dropped):\n%s" % (
                dropped, "\n".join("  %+7.2f s  %s" % (t - presses[0][0], line) for t, line in floods[:20])))
        faults += race_faults
        # Orca falls behind the sooner the busier the machine: the load tells
        # a flood of a busy machine from one of a quiet one.
        # Orca also skips a "showing" of an object whose newer one is
        # already queued: an announcement that reuses its object is lost so.
        duplicates = sum("appears to be duplicate state-changed event" in line
                         for t, line in log.lines() if t >= race_start)
        print("MEASURED at %g presses a second: numbers spoken %d of %d, results spoken %d of 2, "
              "flood drops %d (flood warnings %d), skipped as duplicates %d; load average %.1f"
              % (PACE, numbers, of, results, dropped, sum("FLOOD?" in line for _, line in floods),
                 duplicates, os.getloadavg()[0]))
        print("Heard during the race (seconds from the first press; the win at %+.2f s):\n%s"
              % (presses[-1][0] - presses[0][0], report(spoken, presses[0][0])))

        read, focus, heard = about(x, log)
        if not read:
            faults.append("the About panel was not read (no %r); heard:\n%s"
                          % (PURPOSE, report(heard, heard[0][0] if heard else now())))
        if not focus or not focus_on_ok(focus[-1]):
            faults.append("OK did not take the focus in the About panel; Orca's focus went:\n  %s"
                          % "\n  ".join(focus))
        check(app.poll() is None, "the program ended by itself (status %s)" % app.returncode)
        check(not faults, "%d faults in what Orca spoke:\n- %s" % (len(faults), "\n- ".join(faults)))
    finally:
        stop(app)
        stop(orca)
        stop(speech)
        x.disconnect()


def main():
    if len(sys.argv) != 2:
        print("usage: orca_test.py PROGRAM", file=sys.stderr)
        return 2
    launcher = start_accessibility_bus()
    try:
        session(sys.argv[1])
    except (Failure, DriverError, LimitError) as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        stop_process(launcher)
    print("PASS: Orca spoke every count in time, both results once, the level and the About panel")
    return 0


if __name__ == "__main__":
    sys.exit(main())
