"""The Makefile on a system without Debian's dpkg: every target reads it without a word on
standard error, and make deb and make dist alone stop, saying in one line that they need
Debian."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
# Left out of the PATH: dpkg and its tools, and apt-get.
DEBIAN_ONLY = re.compile(r"^(dpkg.*|apt-get)$")
# The targets that make Debian packages, which say so and stop.
NEEDS_DPKG = ("deb", "dist")


def path_without_debian(folder):
    for directory in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = folder / name
            if not DEBIAN_ONLY.match(name) and not os.path.lexists(link):
                link.symlink_to(Path(directory) / name)
    return str(folder)


def phony_targets():
    text = (SOURCE / "Makefile").read_text().replace("\\\n", " ")
    return re.search(r"^\.PHONY:(.*)$", text, re.MULTILINE).group(1).split()


class MakefileWithoutDpkgTest(unittest.TestCase):
    def setUp(self):
        folder = Path(tempfile.mkdtemp(prefix="trelunax-no-dpkg-"))
        self.addCleanup(shutil.rmtree, folder)
        path = path_without_debian(folder)
        # Not the make that runs the tests: its flags and jobs stay out.
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES")}
        self.env["PATH"] = path

    def make(self, *arguments):
        return subprocess.run(["make", "-C", str(SOURCE), "--no-print-directory", *arguments],
                              env=self.env, capture_output=True, text=True, timeout=120)

    def test_targets_read_without_errors(self):
        targets = [target for target in phony_targets() if target not in NEEDS_DPKG]
        self.assertIn("run", targets)
        for target in targets:
            with self.subTest(target=target):
                done = self.make("--dry-run", target)
                self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_deb_and_dist_say_they_need_debian(self):
        for target, said in (("deb", "needs Debian's dpkg; here, make install PREFIX=DIR"),
                             ("dist", "needs Debian's dpkg")):
            with self.subTest(target=target):
                done = self.make(target)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertIn(said, done.stderr)


if __name__ == "__main__":
    unittest.main()
