"""The set-up run by a user who is not root and has no sudo: it installs nothing, names the
missing packages of the sets asked for in one line and stops with status 1. And the set-up on
systems other than Debian, against stub package managers that record what they are asked."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

SETUP = Path(__file__).resolve().parents[2] / "scripts" / "setup.sh"
NOBODY_ID = 65534
ABSENT = ["trelunax-absent-package-1", "trelunax-absent-package-2"]
SETS = f"""# sets for the test
present: bash dpkg
half: bash {ABSENT[0]} dpkg
other: {ABSENT[1]} bash
"""


def path_without(folder, *left_out):
    """A folder of links to every program on PATH but those left_out, to stand for PATH."""
    for directory in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = folder / name
            if name not in left_out and not link.exists():
                link.symlink_to(Path(directory) / name)
    return str(folder)


class SetupWithoutRootTest(unittest.TestCase):
    def setUp(self):
        work = Path(tempfile.mkdtemp(prefix="trelunax-setup-"))
        self.addCleanup(shutil.rmtree, work)
        work.chmod(0o755)
        (work / "bin").mkdir(mode=0o755)
        self.sets = work / "package_sets"
        self.sets.write_text(SETS)
        # A copy of its own: the clone may lie below a folder nobody cannot enter (root's
        # home, or a user's made 0700).
        self.script = work / "setup.sh"
        shutil.copy(SETUP, self.script)
        self.script.chmod(0o755)
        self.path = path_without(work / "bin", "sudo")

    def setup(self, *set_names):
        command = ["bash", str(self.script), *set_names]
        if os.getuid() == 0:
            command = ["setpriv", f"--reuid={NOBODY_ID}", f"--regid={NOBODY_ID}",
                       "--clear-groups", *command]
        env = {"PATH": self.path, "TRELUNAX_PACKAGE_SETS": str(self.sets)}
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)

    def test_outcomes_by_sets_asked_for(self):
        cases = [
            (("half", "other", "present"), 1, f"apt-get install {ABSENT[0]} {ABSENT[1]}\n"),
            (("present",), 0, ""),
            (("present", "nonexistent"), 2, "no package set 'nonexistent'"),
            ((), 2, "usage: scripts/setup.sh SET... (sets: present half other)\n"),
        ]
        for set_names, status, message_end in cases:
            with self.subTest(sets=set_names):
                done = self.setup(*set_names)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertLessEqual(done.stderr.count("\n"), 1, done.stderr)
                if message_end:
                    self.assertIn(message_end, done.stderr)
                else:
                    self.assertEqual(done.stderr, "")


STUB_SETS = """run: deb-tool deb-lib-dev
run.dnf: fed-tool fed-lib-devel fed-font
run.pacman: arch-tool arch-lib
run.zypper: suse-tool suse-lib-devel
windows: deb-cross
"""
# Each stub logs its arguments; the queries answer from the names in the installed file.
LOG = 'echo "$(basename "$0") $*" >>"$STUB_LOG"'
INSTALLED = 'grep -qx -- "$name" "$STUB_INSTALLED"'
STUB_SCRIPTS = {
    "apt-get": "{log}",
    "dpkg-query": 'name=${{!#}}; {installed_name} && printf "install ok installed"',
    "dnf": "{log}",
    "zypper": "{log}",
    "rpm": '[ "$1 $2" = "-q --whatprovides" ] && name=$3 && {installed_name}',
    "pacman": ('if [ "$1" = -T ]; then shift; status=0\n'
               '  for name in "$@"; do {installed_name} || {{ echo "$name"; status=127; }}; done\n'
               '  exit $status\nfi\n{log}'),
    "sudo": '{log}\nexec "$@"',
    # Not root, so that installing goes through sudo.
    "id": "echo 1000",
}
# Left out of the PATH: the machine's own managers, and what the stubs stand for.
REAL_TOOLS = (*STUB_SCRIPTS, "dpkg", "apt", "aptitude")


class OtherSystemsTest(unittest.TestCase):
    """The set-up where the PATH has the named stubs and no real package manager."""

    def setUp(self):
        work = Path(tempfile.mkdtemp(prefix="trelunax-setup-stubs-"))
        self.addCleanup(shutil.rmtree, work)
        self.work = work
        self.base = work / "base"
        self.base.mkdir()
        path_without(self.base, *REAL_TOOLS)
        self.log = work / "log"
        self.installed = work / "installed"
        self.sets = work / "package_sets"
        self.sets.write_text(STUB_SETS)

    def setup(self, stubs, *set_names, installed=(), sets_file=None):
        stub_folder = self.work / "stubs"
        shutil.rmtree(stub_folder, ignore_errors=True)
        stub_folder.mkdir()
        for name in stubs:
            script = STUB_SCRIPTS[name].format(log=LOG, installed_name=INSTALLED)
            (stub_folder / name).write_text(f"#!/bin/bash\n{script}\n")
            (stub_folder / name).chmod(0o755)
        self.log.write_text("")
        self.installed.write_text("".join(f"{name}\n" for name in installed))
        env = {"PATH": f"{stub_folder}{os.pathsep}{self.base}",
               "TRELUNAX_PACKAGE_SETS": str(sets_file or self.sets),
               "STUB_LOG": str(self.log), "STUB_INSTALLED": str(self.installed)}
        done = subprocess.run(["bash", str(SETUP), *set_names], env=env, capture_output=True,
                              text=True, timeout=60)
        return done, self.log.read_text().splitlines()

    def test_each_manager_installs_its_own_names_of_what_is_missing(self):
        apt_install = "apt-get install -y -qq --no-install-recommends"
        zypper_install = "zypper --non-interactive install --no-recommends"
        cases = [
            (("dnf",), ["fed-font"], "fed-lib-devel fed-tool", "dnf install -y"),
            (("pacman",), ["arch-lib"], "arch-tool", "pacman -S --needed --noconfirm"),
            (("zypper",), [], "suse-lib-devel suse-tool", zypper_install),
            # The first found of apt-get, dnf, pacman, zypper is the one used.
            (("apt-get", "dnf"), ["deb-tool"], "deb-lib-dev", apt_install),
            (("dnf", "pacman", "zypper"), [], "fed-font fed-lib-devel fed-tool", "dnf install -y"),
            (("pacman", "zypper"), [], "arch-lib arch-tool", "pacman -S --needed --noconfirm"),
            # Nothing missing: no manager asked to install, nothing said.
            (("zypper",), ["suse-tool", "suse-lib-devel"], "", None),
        ]
        for managers, installed, missing, install in cases:
            with self.subTest(managers=managers, installed=installed):
                done, log = self.setup((*managers, "rpm", "dpkg-query", "sudo", "id"), "run",
                                       installed=installed)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                if install is None:
                    self.assertEqual((done.stdout, log), ("", []))
                    continue
                self.assertEqual(done.stdout, f"Installing: {missing}\n")
                # Through sudo, as the user is not root; apt-get's lists are brought up to
                # date first.
                calls = [f"{install} {missing}"]
                if install == apt_install:
                    calls = ["apt-get update -qq",
                             f"env DEBIAN_FRONTEND=noninteractive {install} {missing}"]
                expected = []
                for call in calls:
                    # sudo logs the call, then the manager itself is run (env runs no stub).
                    manager_call = call.replace("env DEBIAN_FRONTEND=noninteractive ", "")
                    expected += [f"sudo {call}", manager_call]
                self.assertEqual(log, expected)

    def test_one_line_where_it_cannot_install(self):
        cases = [
            # A set no one has named the manager's packages for.
            (("dnf", "rpm"), ("run", "windows"), "the 'windows' set needs Debian"),
            # No manager at all: Debian's names, and that plain make builds.
            ((), ("run",), "install these (Debian's names) yourself: deb-tool deb-lib-dev; "
                           "plain make then builds the programs into build/"),
            # Not root, no sudo: the command to run as root, in the manager's words.
            (("pacman", "id"), ("run",), "as root, run: pacman -S --needed arch-lib arch-tool"),
        ]
        for stubs, set_names, message in cases:
            with self.subTest(stubs=stubs, sets=set_names):
                done, log = self.setup(stubs, *set_names)
                self.assertEqual((done.returncode, done.stdout, log), (1, "", []))
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertIn(message, done.stderr)

    def test_the_run_set_has_each_managers_own_names(self):
        # The real sets file: each manager gets a list of its own, not Debian's -dev packages
        # and console fonts, and one that has SDL 2 in it.
        real_sets = SETUP.parent / "package_sets"
        debian_only = {name for line in real_sets.read_text().splitlines()
                       if line.startswith("run:") for name in line.split()[1:]
                       if name.endswith("-dev") or name.startswith("console-")}
        for manager in ("dnf", "pacman", "zypper"):
            with self.subTest(manager=manager):
                done, log = self.setup((manager, "rpm", "id", "sudo"), "run",
                                       sets_file=real_sets)
                self.assertEqual(done.returncode, 0, done.stderr)
                names = set(done.stdout.removeprefix("Installing: ").split())
                self.assertIn(f"sudo {manager}", log[0])
                self.assertTrue(all(name in log[0].split() for name in names), log)
                self.assertGreater(len(names), 5, log)
                self.assertEqual(names & debian_only, set(), log)
                self.assertTrue(any("sdl2" in name.lower() for name in names), names)


if __name__ == "__main__":
    unittest.main()
