#!/usr/bin/python3
"""The real program speaks the user's language, on a private Xvfb:

    language_test.py PROGRAM [ARG...]   (a wrapper such as valgrind may come first)

The caption is what the desktop shows of the window first, in its title bar
and its list of windows. With the user's locale English and no option, the
window comes titled in English; --language ru gives the designed Russian on
that English desktop, and --language=en, as one argument, English on a German
one; LANGUAGE, which Qt reads first, may ask for German before English; a
locale with no translation (C) gets the Russian. Each time the window closes
on the window manager's request with status 0.

With LANGUAGE_TEST_SYSTEM=windows, the program is the Windows one under Wine,
which gives it the display language of the locale it starts in (C is an
English Windows): English, French and Russian Windows, and --language ru on an
English one. The locales are made for the run, from Debian's locales source.
"""

import os
import signal
import sys
import tempfile

from limits import run
from xdriver import Display, DriverError, Xvfb

PATIENCE = float(os.environ.get("E2E_PATIENCE", "1"))

RUSSIAN = "Найди все числа от 2 до 50"
# name, the user's locale, the program's arguments, its window's caption
CASES = [
    ("an English desktop", {"LANG": "en_US.UTF-8"}, [], "Find all the numbers from 2 to 50"),
    ("--language ru on an English desktop", {"LANG": "en_US.UTF-8"}, ["--language", "ru"], RUSSIAN),
    ("German first in LANGUAGE", {"LANG": "en_US.UTF-8", "LANGUAGE": "de:en"}, [], "Finde alle Zahlen von 2 bis 50"),
    ("--language fr over LC_ALL", {"LC_ALL": "de_DE.UTF-8"}, ["--language", "fr"], "Trouve tous les nombres de 2 à 50"),
    ("--language=en as one argument", {"LANG": "de_DE.UTF-8"}, ["--language=en"], "Find all the numbers from 2 to 50"),
    ("a locale with no translation", {"LANG": "C.UTF-8"}, [], RUSSIAN),
]
WINDOWS_CASES = [
    ("an English Windows", {"LANG": "en_US.UTF-8"}, [], "Find all the numbers from 2 to 50"),
    ("a French Windows", {"LANG": "fr_FR.UTF-8"}, [], "Trouve tous les nombres de 2 à 50"),
    ("--language ru on an English Windows", {"LANG": "en_US.UTF-8"}, ["--language", "ru"], RUSSIAN),
    ("a Russian Windows", {"LANG": "ru_RU.UTF-8"}, [], RUSSIAN),
]


def make_locales(folder, cases):
    """The C library's locales that the cases name, which Wine reads the
    user's language from; a machine has few of them installed."""
    names = {value for _, locale, _, _ in cases for key, value in locale.items() if key in ("LANG", "LC_ALL")}
    for name in names - {"C.UTF-8"}:
        language, charset = name.split(".")
        run(["localedef", "-i", language, "-f", charset, os.path.join(folder, name)], 120, f"the locale {name}",
            check=True, capture_output=True)


def main(argv):
    if len(argv) < 2:
        print(f"usage: {argv[0]} PROGRAM [ARG...]", file=sys.stderr)
        return 2
    # Stopped from outside: still end the program under test, on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    failures = 0
    cases = WINDOWS_CASES if os.environ.get("LANGUAGE_TEST_SYSTEM") == "windows" else CASES
    with tempfile.TemporaryDirectory() as locales, Xvfb(1024, 768) as server, Display(server.name) as x:
        make_locales(locales, cases)
        for name, locale, arguments, caption in cases:
            # Nothing of the machine's own locale, nor of the tests' Russian.
            env = {"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "", "LOCPATH": locales}
            env.update(locale)
            try:
                with server.program(argv[1:] + arguments, env) as proc:
                    win = x.find_window(caption, timeout=10.0 * PATIENCE, process=proc)
                    status = x.close_and_wait(win, proc, 10.0 * PATIENCE)
                if status != 0:
                    raise DriverError(f"exit status after WM_DELETE_WINDOW: expected 0, seen {status}")
                print(f"PASS: {name}: {caption!r}")
            except DriverError as e:
                print(f"FAIL: {name} ({' '.join(f'{k}={v}' for k, v in locale.items())} "
                      f"{' '.join(arguments)}): {e}", file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
