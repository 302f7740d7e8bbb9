"""The arm64 package as an arm64 machine's dpkg sees it: its architecture, the arm64 library
packages it depends on, and programs built for that machine."""
import os
import re
import subprocess
import unittest

from test_package import GAMES_FOLDER, UnpackedTestCase, package_file

ELF_MAGIC = b"\x7fELF"
ELF_MACHINE_OFFSET = 18
AARCH64_MACHINE = 183
PROGRAMS = ("trelunax", "trelunax-headless", "trelunax-mkfont")
# What the programs link, by the Debian package that holds it on every architecture.
LINKED_PACKAGES = ("libc6", "libgcc-s1", "libgif7", "libpng16-16", "libsdl2-2.0-0",
                   "libstdc++6", "libx11-6", "zlib1g")


def control_field(name):
    done = subprocess.run(["dpkg-deb", "--field", str(package_file()), name],
                          capture_output=True, text=True, check=True)
    return done.stdout.strip()


class Arm64PackageTest(UnpackedTestCase):
    def test_it_is_for_arm64_and_depends_on_the_libraries_it_links(self):
        self.assertTrue(package_file().name.endswith(
            f"_{os.environ['TRELUNAX_VERSION']}_arm64.deb"), package_file())
        self.assertEqual(control_field("Architecture"), "arm64")
        depends = [re.match(r"[a-z0-9.+-]+", part.strip()).group()
                   for part in control_field("Depends").split(",")]
        self.assertEqual(sorted(depends), sorted(LINKED_PACKAGES))

    def test_its_programs_are_built_for_arm64(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                header = (self.root / GAMES_FOLDER / program).read_bytes()[:20]
                self.assertEqual(header[:4], ELF_MAGIC)
                machine = int.from_bytes(header[ELF_MACHINE_OFFSET:ELF_MACHINE_OFFSET + 2],
                                         "little")
                self.assertEqual(machine, AARCH64_MACHINE)


if __name__ == "__main__":
    unittest.main()
