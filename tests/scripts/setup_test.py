"""The set-up run by a user who is not root and has no sudo: it installs nothing, names the
missing packages of the sets asked for in one line and stops with status 1."""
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


def path_without(folder, left_out):
    """A folder of links to every program on PATH but left_out, to stand for PATH."""
    for directory in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = folder / name
            if name != left_out and not link.exists():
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


if __name__ == "__main__":
    unittest.main()
