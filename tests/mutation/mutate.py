#!/usr/bin/env python3
"""Changes one designed number, colour, text or rule of the program at a time
and sees whether a test notices. A change that no test notices is a missing
test (or, where mutations.py says why, one that never reaches the screen).

    tests/mutation/mutate.py                    every change in mutations.py
    tests/mutation/mutate.py --only 'Label3|clNavy'   those whose file, text or description match
    tests/mutation/mutate.py --also-without design_test
                                                also count as if design_test were not there
    tests/mutation/mutate.py --list             the changes, numbered

It builds in build-mutation/ (configured once, then incremental), runs the
window's offscreen tests and the rules' tests (ctest labels "offscreen" and
"rules") in parallel after each change, and puts every file back as it was,
also on Ctrl-C or an error; at the end it checks with git that the sources
are as they were. The slow tests (--slow, by default random_input_test) run
only where the others noticed nothing, from a copy of their programs and in
the background while the next change builds. Not part of CI: a whole run
takes about forty minutes. Plain python3, nothing to install.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
sys.path.insert(0, str(HERE))
from mutations import MUTATIONS  # noqa: E402

LABELS = "^(offscreen|rules)$"
TEST_TIMEOUT = 300  # seconds for any one test; a mutation that hangs a test is noticed


class Mutation:
    def __init__(self, number, entry):
        self.number = number
        self.file, self.find, self.replace, self.what = entry[:4]
        self.invisible = entry[4] if len(entry) > 4 else None
        self.failed = set()  # the tests that noticed it
        self.slow_pending = []  # background runs of slow tests
        self.build_error = None

    def __str__(self):
        return f"#{self.number} {self.what} ({self.file})"


def run(command, **kwargs):
    return subprocess.run(command, cwd=SOURCE, text=True, **kwargs)


def configure(build):
    if not (build / "CMakeCache.txt").exists():
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        run(["cmake", "-S", ".", "-B", str(build), "-DCMAKE_BUILD_TYPE=Release", *generator],
            check=True, stdout=subprocess.DEVNULL)


def selected_tests(build):
    """The labelled tests as ctest runs them: name, command, environment."""
    shown = run(["ctest", "--test-dir", str(build), "-L", LABELS, "--show-only=json-v1"],
                check=True, capture_output=True)
    tests = []
    for test in json.loads(shown.stdout)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        tests.append({
            "name": test["name"],
            "command": test["command"],
            "environment": properties.get("ENVIRONMENT", []),
            "directory": properties.get("WORKING_DIRECTORY", str(build)),
        })
    return tests


def targets_of(tests, build):
    """The programs the tests run that the build makes."""
    targets = set()
    for test in tests:
        program = Path(test["command"][0])
        if build.resolve() in program.resolve().parents:
            targets.add(program.name)
    return sorted(targets)


def build_targets(build, targets):
    done = run(["cmake", "--build", str(build), "--target", *targets], capture_output=True)
    return None if done.returncode == 0 else (done.stdout + done.stderr)[-3000:]


def ctest_failures(build, exclude, jobs):
    """Runs the labelled tests but those matching exclude; the names of those that failed."""
    report = Path(tempfile.mkstemp(prefix="mutation-", suffix=".xml")[1])
    try:
        command = ["ctest", "--test-dir", str(build), "-L", LABELS, "-j", str(jobs),
                   "--timeout", str(TEST_TIMEOUT), "--output-junit", str(report), "-Q"]
        if exclude:
            command += ["-E", exclude]
        run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        failed = set()
        for case in ElementTree.parse(report).getroot().iter("testcase"):
            status = case.get("status", "")
            if status != "run" or case.find("failure") is not None or case.find("error") is not None:
                failed.add(case.get("name"))
        return failed
    finally:
        report.unlink(missing_ok=True)


class SlowRun:
    """A slow test run from a copy of its program, so the next change may build."""

    def __init__(self, test, copies):
        program = Path(test["command"][0])
        copy = copies / f"{program.name}-{time.monotonic_ns()}"
        shutil.copy2(program, copy)
        self.name = test["name"]
        self.copy = copy
        environment = dict(os.environ)
        for assignment in test["environment"]:
            key, _, value = assignment.partition("=")
            environment[key] = value
        self.process = subprocess.Popen([str(copy), *test["command"][1:]], cwd=test["directory"], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.started = time.monotonic()

    def result(self, wait):
        """None while it runs; else whether it failed."""
        if self.process.poll() is None:
            if not wait and time.monotonic() - self.started < TEST_TIMEOUT:
                return None
            try:
                self.process.wait(timeout=max(1, TEST_TIMEOUT - (time.monotonic() - self.started)))
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.copy.unlink(missing_ok=True)
        return self.process.returncode != 0

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.copy.unlink(missing_ok=True)


def collect(mutations, wait):
    for mutation in mutations:
        still = []
        for slow in mutation.slow_pending:
            failed = slow.result(wait)
            if failed is None:
                still.append(slow)
            elif failed:
                mutation.failed.add(slow.name)
        mutation.slow_pending = still


def noticed(mutation, without):
    """Whether a test noticed it, counting no test that matches without."""
    return any(not (without and re.search(without, name)) for name in mutation.failed)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="regular expression: the changes whose file, text or description match")
    parser.add_argument("--build", default="build-mutation", help="build directory (default %(default)s)")
    parser.add_argument("--slow", default="random_input_test",
                        help="regular expression: tests run only where the others noticed nothing")
    parser.add_argument("--also-without", metavar="REGEX",
                        help="also count the survivors as if the tests matching REGEX were not there")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4, help="tests run at once")
    parser.add_argument("--background", type=int, default=6, help="slow test runs kept going at once")
    parser.add_argument("--list", action="store_true", help="list the changes and stop")
    args = parser.parse_args()

    mutations = [Mutation(i + 1, entry) for i, entry in enumerate(MUTATIONS)]
    if args.only:
        only = re.compile(args.only)
        mutations = [m for m in mutations
                     if only.search(f"#{m.number} {m.what}") or only.search(m.file) or only.search(m.find)
                     or only.search(m.replace)]
    if args.list:
        for m in mutations:
            print(f"{m}: {m.find!r} -> {m.replace!r}")
        return 0
    if not mutations:
        print("no change matches", file=sys.stderr)
        return 2

    files = sorted({m.file for m in mutations})
    if run(["git", "diff", "--quiet", "--", *files]).returncode != 0:
        print("these files have changes of their own; commit or stash them first:", *files, file=sys.stderr)
        return 2
    originals = {f: (SOURCE / f).read_bytes() for f in files}
    for m in mutations:
        if originals[m.file].decode().count(m.find) != 1:
            print(f"{m}: the text to change stands there {originals[m.file].decode().count(m.find)} times, not once",
                  file=sys.stderr)
            return 2

    build = SOURCE / args.build
    # A kill is an interruption too: the sources are put back either way.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    signal.signal(signal.SIGHUP, signal.default_int_handler)

    copies = Path(tempfile.mkdtemp(prefix="mutation-programs-"))
    started = time.monotonic()
    try:
        configure(build)
        error = build_targets(build, ["all"])
        if error:
            print("the build fails unchanged:\n" + error, file=sys.stderr)
            return 1
        tests = selected_tests(build)
        targets = targets_of(tests, build)
        slow_tests = [t for t in tests if re.search(args.slow, t["name"])] if args.slow else []
        slow_names = "|".join(f"^{re.escape(t['name'])}$" for t in slow_tests)
        print(f"{len(tests)} tests ({len(slow_tests)} slow), {len(mutations)} changes", flush=True)
        failing = ctest_failures(build, None, args.jobs)
        if failing:
            print("tests fail unchanged, fix them first:", *sorted(failing), file=sys.stderr)
            return 1

        for m in mutations:
            path = SOURCE / m.file
            text = originals[m.file].decode()
            try:
                path.write_bytes(text.replace(m.find, m.replace).encode())
                m.build_error = build_targets(build, targets)
                if m.build_error is None:
                    m.failed = ctest_failures(build, slow_names, args.jobs)
                    # The slow ones only where the fast ones, counted either way, saw nothing.
                    if slow_tests and not (noticed(m, None) and noticed(m, args.also_without)):
                        while sum(len(x.slow_pending) for x in mutations) >= args.background:
                            collect(mutations, wait=False)
                            time.sleep(1)
                        m.slow_pending = [SlowRun(t, copies) for t in slow_tests]
            finally:
                path.write_bytes(originals[m.file])
            collect(mutations, wait=False)
            state = "did not build" if m.build_error else (
                "noticed by " + ", ".join(sorted(m.failed)[:4]) + (" …" if len(m.failed) > 4 else "")
                if m.failed else ("slow tests running" if m.slow_pending else "SURVIVED"))
            print(f"{m}: {state}", flush=True)
        collect(mutations, wait=True)
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
        return 130
    finally:
        for m in mutations:
            for slow in m.slow_pending:
                slow.stop()
        for f, content in originals.items():
            (SOURCE / f).write_bytes(content)
        shutil.rmtree(copies, ignore_errors=True)
        if run(["git", "diff", "--quiet", "--", *files]).returncode != 0:
            print("SOURCES NOT RESTORED:", *files, file=sys.stderr)
            sys.exit(3)

    broken = [m for m in mutations if m.build_error]
    ran = [m for m in mutations if not m.build_error]
    for m in broken:
        print(f"\n{m} did not build:\n{m.build_error}")

    def report(without):
        survivors = [m for m in ran if not noticed(m, without)]
        heading = f"without the tests matching {without!r}" if without else "with every test"
        print(f"\n{heading}:")
        for m in survivors:
            reason = f"  (no test can see it: {m.invisible})" if m.invisible else ""
            print(f"  survived: {m}: {m.find!r} -> {m.replace!r}{reason}")
        expected = sum(1 for m in survivors if m.invisible)
        print(f"  {len(survivors)} of {len(ran)} survived ({expected} of them invisible, as noted)")
        return survivors

    if args.also_without:
        report(args.also_without)
    survivors = report(None)
    print(f"\n{time.monotonic() - started:.0f} s")
    return 1 if broken or any(not m.invisible for m in survivors) else 0


if __name__ == "__main__":
    sys.exit(main())
