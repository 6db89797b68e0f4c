#!/usr/bin/python3
"""The Windows Installer package as a school's IT meets it.

    msi_test.py tables MSI --zip ZIP
        its tables as Windows reads them (msiinfo), and the same exe as the ZIP;
    msi_test.py install MSI --work DIR --icon ICO -- WINE_COMMAND...
        under Wine's msiexec: a silent install for all users, its files,
        Start menu entries and Apps entry, the installed program plays a race,
        and a silent uninstall leaves nothing behind;
    msi_test.py upgrade MSI --work DIR --cpack CPACK CPACK_CONFIG -- WINE_COMMAND...
        FULLSCREEN, KIOSK and LEVEL give the Start menu entries their options
        (a level that does not exist installs nothing), a newer version
        replaces an older one in place and an older one does not replace a
        newer one.

WINE_COMMAND runs a Windows program in the tests' prefix (WINEPREFIX in the
environment), e.g. env WINEPREFIX=… wine.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

NAME = "Найди все числа"
FULL_SCREEN_NAME = "Найди все числа — во весь экран"
PUBLISHER = "number-race developers"
PROGRAM = r"C:\Program Files\number-race\number-race.exe"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Where Windows Installer registers a per-machine product (per-user ones go
# under HKCU), with the icon that Apps shows for it.
PRODUCTS_KEY = r"HKLM\Software\Classes\Installer\Products"
HERE = Path(__file__).resolve().parent
E2E = HERE.parent / "e2e" / "run_e2e.sh"
WINE_PROCESSES = HERE / "wine-processes.sh"

failures = []


class Stuck(Exception):
    """A wait that ran out: it has said what it waited for and what it saw."""


def run(args, what, timeout, seen=None, check=False, capture_output=False, **popen_args):
    """subprocess.run(args), which must end within timeout seconds. Else the
    test stops with what it waited for and what it saw, before anything is
    ended: what ran of Wine's, and seen(), what the caller adds (a log's tail).

    What it prints is captured in files, not pipes: Wine's services, which
    the first program of a server starts, hold its output open for as long as
    they run, and a pipe would not end before them."""
    with tempfile.TemporaryFile() as out_file, tempfile.TemporaryFile() as err_file:
        if capture_output:
            popen_args.update(stdout=out_file, stderr=err_file)
        process = subprocess.Popen(args, **popen_args)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            print(f"FAIL: waited {timeout:g} s for {what} to end; it was still running ({' '.join(map(str, args))})",
                  file=sys.stderr)
            print("  the processes of the Wine prefix:", file=sys.stderr, flush=True)
            subprocess.run([str(WINE_PROCESSES)], stdout=sys.stderr, timeout=30)
            if seen is not None:
                print(seen(), file=sys.stderr)
            process.kill()
            process.wait()
            raise Stuck(what) from None
        out = err = None
        if capture_output:
            out_file.seek(0)
            err_file.seek(0)
            out, err = out_file.read(), err_file.read()
            if popen_args.get("text"):
                out, err = out.decode(), err.decode()
    if check and process.returncode:
        raise subprocess.CalledProcessError(process.returncode, args, out, err)
    return subprocess.CompletedProcess(args, process.returncode, out, err)


def check(condition, message):
    if not condition:
        print(f"FAIL: {message}", file=sys.stderr)
        failures.append(message)
    return condition


def msiinfo(*args):
    return run(["msiinfo", *args], f"msiinfo {args[0]}", 60, check=True, capture_output=True, text=True).stdout


def rows(msi, table):
    """A table's rows as lists of fields, after msiinfo's three header lines."""
    return [line.rstrip("\r").split("\t") for line in msiinfo("export", msi, table).splitlines()[3:]]


def test_tables(msi, zip_path, work):
    properties = {row[0]: row[1] for row in rows(msi, "Property")}
    expected_properties = [
        # Installs for every user of the PC, into Program Files, even when
        # the command line says nothing about it.
        ("ALLUSERS", "1"),
        ("ProductName", NAME),
        ("Manufacturer", PUBLISHER),
        ("ARPPRODUCTICON", "number_race.ico"),
    ]
    for name, value in expected_properties:
        check(properties.get(name) == value, f"property {name} is {properties.get(name)!r}, not {value!r}")
    # Without the database's code page Windows reads the Russian names in its
    # own, and an English Windows shows them garbled.
    codepage = msiinfo("export", msi, "_ForceCodepage").split()
    check(codepage[:1] == ["1251"], f"the database's code page is {codepage[:1]}, not 1251")
    # A LEVEL that the game does not know stops the install with a message
    # that names the levels.
    messages = [row[1] for row in rows(msi, "LaunchCondition") if "LEVEL" in row[0]]
    check(messages == ["LEVEL=[LEVEL] is not a level of the game: very-easy, easy or hard."],
          f"the launch conditions on LEVEL say {messages}")
    messages = [row[1] for row in rows(msi, "LaunchCondition") if "RESULTS" in row[0]]
    check(messages == ["RESULTS=[RESULTS] is not a setting of the game: on or off."],
          f"the launch conditions on RESULTS say {messages}")
    icons = {row[0] for row in rows(msi, "Icon")}
    check(properties.get("ARPPRODUCTICON") in icons, f"the Apps icon is not among the package's icons {icons}")
    # A 64-bit package: only that one may install into the 64-bit Program Files.
    template = re.search(r"^Template: (.*)$", msiinfo("suminfo", msi), re.M)
    check(template and template.group(1).startswith("x64;"), f"the package is not a 64-bit one: {template}")
    check(all(int(row[3]) & 256 for row in rows(msi, "Component")), "a component is not a 64-bit one")

    # The exe that the MSI installs is the one in the ZIP (and the installer).
    extracted = work / "extracted"
    shutil.rmtree(extracted, ignore_errors=True)
    run(["msiextract", "-C", str(extracted), msi], "msiextract", 60, check=True, capture_output=True)
    packed = list(extracted.rglob("number-race.exe"))
    if check(len(packed) == 1, f"the package holds {len(packed)} number-race.exe"):
        with zipfile.ZipFile(zip_path) as archive:
            in_zip = [n for n in archive.namelist() if n.endswith("/number-race.exe")]
            check(len(in_zip) == 1 and unstamped(archive.read(in_zip[0])) == unstamped(packed[0].read_bytes()),
                  "the package's number-race.exe differs from the ZIP's")


def unstamped(exe):
    """An exe without the time stamp and checksum that strip writes anew each
    time it runs: CPack strips each package's copy on its own."""
    exe = bytearray(exe)
    pe = int.from_bytes(exe[0x3C:0x40], "little")
    for offset in (pe + 8, pe + 24 + 64):  # COFF TimeDateStamp, optional header CheckSum
        exe[offset:offset + 4] = bytes(4)
    return bytes(exe)


class Wine:
    def __init__(self, command, work):
        self.command = command
        self.work = work
        self.prefix = Path(os.environ["WINEPREFIX"])

    def run(self, *args, timeout=60, seen=None, **kwargs):
        return run([*self.command, *args], f"Wine's {args[0]}", timeout, seen, stdin=subprocess.DEVNULL, **kwargs)

    @staticmethod
    def windows_path(path):
        return "Z:" + str(Path(path).resolve()).replace("/", "\\")

    def unix_path(self, path):
        assert path[:3].upper() == "C:\\", path
        return self.prefix / "drive_c" / path[3:].replace("\\", "/")

    def msiexec(self, action, package, *properties):
        """msiexec /i or /x of a package or a product code, silent, as
        deployment tools run it; its status."""
        log = self.work / "msiexec.log"
        package = package if str(package).startswith("{") else self.windows_path(package)
        log.unlink(missing_ok=True)

        def log_tail():
            text = log.read_text(encoding="utf-8", errors="replace") if log.exists() else ""
            return "  the end of msiexec's log:\n" + "\n".join("    " + line for line in text.splitlines()[-15:])

        status = self.run("msiexec", action, package, "/qn", "/l*v", self.windows_path(log), *properties,
                          timeout=120, seen=log_tail).returncode
        self.last_log = log.read_text(encoding="utf-8", errors="replace") if log.exists() else ""
        return status

    def reg(self, *args):
        """What reg printed for ARGS. A reg that fails, which is no answer about
        the registry, fails the test with its status and what it printed, and
        gives None."""
        done = self.run("reg", *args, capture_output=True)
        said = " ".join((done.stdout + done.stderr).decode(errors="replace").split())
        if check(done.returncode == 0,
                 f"reg {' '.join(args)} ended with status {done.returncode}, printing {said or 'nothing'}"):
            return done.stdout.decode(errors="replace")
        return None

    def registry(self, key):
        """The subkeys of a registry key that is there, each a dict of its string values."""
        exported = self.work / "export.reg"
        exported.unlink(missing_ok=True)
        if self.reg("export", key, self.windows_path(exported), "/y") is None:
            return {}
        keys = {}
        values = None
        for line in exported.read_text(encoding="utf-16").splitlines():
            if line.startswith("["):
                values = keys.setdefault(line[1:-1], {})
            elif values is not None and (m := re.match(r'"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$', line)):
                values[m[1]] = re.sub(r"\\(.)", r"\1", m[2])
        return keys

    def subkeys(self, key):
        """The names of a registry key's subkeys, in lower case as the registry
        compares them: how to tell that one is not there."""
        listed = self.reg("query", key) or ""
        return {line.rsplit("\\", 1)[-1].lower() for line in listed.splitlines() if line.startswith("HKEY_")}

    def entries(self):
        """The game's entries in Apps (Add/Remove Programs), by product code."""
        return {key.rsplit("\\", 1)[-1]: values for key, values in self.registry(UNINSTALL_KEY).items()
                if values.get("DisplayName") == NAME}

    def remove_leftovers(self):
        """A run cut short may have left some version of the game installed."""
        for product_code in self.entries():
            self.msiexec("/x", product_code)

    def start_menu(self):
        """The game's Start menu folder. Windows takes the one of all users for
        a per-machine package; Wine's msiexec takes the installing user's, so
        ask the log where it went."""
        folder = re.search(r"Property\(S\): ProgramMenuFolder = (.*)", self.last_log)
        return self.unix_path(folder[1].strip()) / NAME if folder else None


def restart_wine():
    """Ends Wine's server and every program of the prefix; their next program
    starts Wine's services afresh, on the X screen that it runs on. The new
    server lasts until the test ends (fresh-wine.sh ends it), as the one
    before: Debian's would end with the last program, and one that starts while
    it shuts down keeps it and its services running for ever."""
    run(["wineserver", "--kill"], "wineserver --kill", 30, stderr=subprocess.DEVNULL)
    run(["wineserver", "--wait"], "the prefix's Wine server to end", 30, stderr=subprocess.DEVNULL)
    # It holds no one's output: ctest would wait for its end. Without address
    # randomization, as the programs (wine-run.sh says why): some that Wine
    # starts for others take the server's.
    run(["setarch", os.uname().machine, "--addr-no-randomize", "wineserver", "--persistent"],
        "a new Wine server to start", 30,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shortcut(path):
    """A Start menu entry's target, arguments and working folder, as lnkinfo reads them."""
    info = run(["lnkinfo", str(path)], "lnkinfo", 60, check=True, capture_output=True, text=True).stdout
    fields = dict(re.findall(r"^\t(Local path|Command line arguments|Working directory)\t*: (.*)$", info, re.M))
    return fields.get("Local path"), fields.get("Command line arguments", ""), fields.get("Working directory")


def check_installed(wine, version, main_arguments, full_screen_arguments="--fullscreen"):
    check((wine.prefix / "drive_c/Program Files/number-race/number-race.exe").is_file(),
          r"no Program Files\number-race\number-race.exe")
    menu = wine.start_menu()
    expected = {f"{NAME}.lnk": main_arguments, f"{FULL_SCREEN_NAME}.lnk": full_screen_arguments}
    found = sorted(p.name for p in menu.iterdir()) if menu and menu.is_dir() else []
    if check(found == sorted(expected), f"the Start menu folder holds {found}, not {sorted(expected)}"):
        for link, arguments in expected.items():
            check(shortcut(menu / link) == (PROGRAM, arguments, r"C:\Program Files\number-race" + "\\"),
                  f"'{link}' is {shortcut(menu / link)}, not the program with arguments {arguments!r}")
    entries = list(wine.entries().values())
    if check(len(entries) == 1, f"{len(entries)} entries for the game in Apps, not 1"):
        for name, value in [("Publisher", PUBLISHER), ("DisplayVersion", version)]:
            check(entries[0].get(name) == value, f"Apps shows {name} {entries[0].get(name)!r}, not {value!r}")


def check_gone(wine):
    check(not (wine.prefix / "drive_c/Program Files/number-race").exists(), r"Program Files\number-race is still there")
    menu = wine.start_menu()
    check(menu is not None and not menu.exists(), f"the Start menu folder is still there: {menu}")
    check(not wine.entries(), "the game is still listed in Apps")
    check(not [p for p in wine.registry(PRODUCTS_KEY).values() if p.get("ProductName") == NAME],
          "Windows Installer still counts the game as installed")
    check("number-race" not in wine.subkeys(r"HKLM\Software"), r"HKLM\Software\number-race is still there")


def test_install(wine, msi, version, icon):
    check(wine.msiexec("/i", msi) == 0, "the silent install failed")
    check_installed(wine, version, "")
    # Apps takes the icon from the product's registration; Wine's Apps shows
    # none, so the registered file itself is compared.
    products = [p for p in wine.registry(PRODUCTS_KEY).values() if p.get("ProductName") == NAME]
    if check(len(products) == 1, f"{len(products)} per-machine registrations of the game, not 1"):
        registered = wine.unix_path(products[0].get("ProductIcon", "C:\\"))
        check(registered.is_file() and registered.read_bytes() == Path(icon).read_bytes(),
              f"the Apps icon {products[0].get('ProductIcon')} is not the game's")

    # The program that the entries start plays a race.
    # Wine's services start afresh on the check's own X screen, and again
    # after it, on the test's: that one is gone with the check.
    restart_wine()
    env = dict(os.environ, E2E_TITLE_BAR="windows", E2E_SESSION="race", E2E_PATIENCE="3")
    played = run([str(E2E), *wine.command, PROGRAM], "the end-to-end check of the installed program", 180,
                 env=env, stdin=subprocess.DEVNULL)
    check(played.returncode == 0, "the installed program did not start and play a race")
    restart_wine()

    check(wine.msiexec("/x", msi) == 0, "the silent uninstall failed")
    check_gone(wine)


def test_upgrade(wine, msi, version, cpack, cpack_config):
    # FULLSCREEN=1 turns the main entry full screen, any other value leaves it
    # in a window; KIOSK=1 locks it for lessons, which is full screen too.
    # LEVEL and RESULTS go onto both entries.
    cases = [
        (["FULLSCREEN=1"], "--fullscreen", "--fullscreen"),
        (["FULLSCREEN=0"], "", "--fullscreen"),
        (["KIOSK=1"], "--kiosk", "--fullscreen"),
        (["FULLSCREEN=1", "KIOSK=1"], "--kiosk", "--fullscreen"),
        (["LEVEL=hard"], "--level hard", "--fullscreen --level hard"),
        (["KIOSK=1", "LEVEL=very-easy"], "--kiosk --level very-easy", "--fullscreen --level very-easy"),
        (["FULLSCREEN=1", "LEVEL=easy"], "--fullscreen --level easy", "--fullscreen --level easy"),
        # RESULTS goes onto both entries, after the level.
        (["RESULTS=off"], "--results off", "--fullscreen --results off"),
        (["KIOSK=1", "LEVEL=hard", "RESULTS=off"], "--kiosk --level hard --results off",
         "--fullscreen --level hard --results off"),
    ]
    for properties, main_arguments, full_screen_arguments in cases:
        check(wine.msiexec("/i", msi, *properties) == 0, f"the install with {properties} failed")
        check_installed(wine, version, main_arguments, full_screen_arguments)
        check(wine.msiexec("/x", msi) == 0, f"the uninstall after {properties} failed")
    # A level the game does not know stops the install at its launch
    # condition and touches nothing. (Wine's msiexec logs no launch
    # condition's message: the tables test reads it.)
    check(wine.msiexec("/i", msi, "LEVEL=Hard") != 0, "the install with LEVEL=Hard did not fail")
    check("Action ended" in wine.last_log and "LaunchConditions. Return value 0" in wine.last_log,
          "the install with LEVEL=Hard did not stop at the launch conditions")
    check_gone(wine)
    check(wine.msiexec("/i", msi, "RESULTS=no") != 0, "the install with RESULTS=no did not fail")
    check("LaunchConditions. Return value 0" in wine.last_log,
          "the install with RESULTS=no did not stop at the launch conditions")
    check_gone(wine)

    # The next version rebuilt, packed by CPack as the build packs it; its exe
    # is marked so as to tell it from the older one.
    major, minor, patch = version.split(".")
    next_version = f"{major}.{minor}.{int(patch) + 1}"
    newer = wine.work / "newer"
    shutil.rmtree(newer, ignore_errors=True)
    marker = f"rebuilt as {next_version}"
    mark = wine.work / "mark.cmake"
    mark.write_text(f'file(APPEND "${{CPACK_TEMPORARY_DIRECTORY}}/number-race.exe" "{marker}")\n')
    run([cpack, "-G", "External", "--config", cpack_config, "-B", str(newer),
         "-D", f"CPACK_PACKAGE_VERSION={next_version}",
         "-D", f"CPACK_PACKAGE_FILE_NAME=number-race-{next_version}-win64",
         "-D", f"CPACK_PRE_BUILD_SCRIPTS={mark}"], f"CPack to pack {next_version}", 180,
        check=True, stdout=subprocess.DEVNULL)
    newer_msi = newer / f"number-race-{next_version}-win64.msi"
    newer_exe = next(newer.glob("_CPack_Packages/*/External/*/number-race.exe")).read_bytes()
    check(newer_exe.endswith(marker.encode()), "the rebuilt exe is not marked")

    installed = wine.prefix / "drive_c/Program Files/number-race/number-race.exe"
    check(wine.msiexec("/i", msi) == 0, f"the install of {version} failed")
    check(wine.msiexec("/i", newer_msi) == 0, f"the silent install of {next_version} over {version} failed")
    check_installed(wine, next_version, "")
    check(installed.is_file() and installed.read_bytes() == newer_exe, f"{next_version} left an exe other than its own")
    # An older package stops at its launch condition and touches nothing.
    check(wine.msiexec("/i", msi) != 0, f"{version} installed over {next_version}")
    check_installed(wine, next_version, "")
    check(installed.is_file() and installed.read_bytes() == newer_exe, f"{version} replaced the exe of {next_version}")

    check(wine.msiexec("/x", newer_msi) == 0, f"the silent uninstall of {next_version} failed")
    check_gone(wine)


def main():
    argv = sys.argv[1:]
    wine_command = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser()
    parser.add_argument("suite", choices=["tables", "install", "upgrade"])
    parser.add_argument("msi")
    parser.add_argument("--zip")
    parser.add_argument("--work", type=Path, default=Path.cwd())
    parser.add_argument("--icon")
    parser.add_argument("--cpack", nargs=2, metavar=("CPACK", "CPACK_CONFIG"))
    args = parser.parse_args(argv)
    if not Path(args.msi).is_file():
        print(f"FAIL: no package at {args.msi}; ./dev.sh windows makes it", file=sys.stderr)
        return 1
    args.work.mkdir(parents=True, exist_ok=True)
    try:
        version = {row[0]: row[1] for row in rows(args.msi, "Property")}["ProductVersion"]
        if args.suite == "tables":
            test_tables(args.msi, args.zip, args.work)
        else:
            wine = Wine(wine_command, args.work)
            wine.remove_leftovers()
            if args.suite == "install":
                test_install(wine, args.msi, version, args.icon)
            else:
                test_upgrade(wine, args.msi, version, *args.cpack)
    except Stuck as stuck:
        failures.append(f"waited too long for {stuck}")

    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
