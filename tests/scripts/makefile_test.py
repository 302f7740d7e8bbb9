"""The Makefile on a system without Debian's dpkg: every target reads it without a word on
standard error, and make deb alone stops, saying in one line that it needs Debian."""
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
        targets = [target for target in phony_targets() if target != "deb"]
        self.assertIn("run", targets)
        for target in targets:
            with self.subTest(target=target):
                done = self.make("--dry-run", target)
                self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_deb_says_it_needs_debian(self):
        done = self.make("deb")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, "")
        self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
        self.assertIn("needs Debian's dpkg; here, make install PREFIX=DIR", done.stderr)


if __name__ == "__main__":
    unittest.main()
