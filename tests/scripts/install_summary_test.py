"""What make install says: where the programs and the font went, and how to start the program
when its folder is not on PATH."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))

from install_summary import summary  # noqa: E402

MANIFEST = """/opt/t/games/trelunax
/opt/t/games/trelunax-headless
/opt/t/games/trelunax-mkfont
/opt/t/share/trelunax/fonty/kamenic8.fon
/opt/t/share/icons/hicolor/16x16/apps/trelunax.png
/opt/t/share/man/man6/trelunax.6.gz
""".splitlines()


class InstallSummaryTest(unittest.TestCase):
    def test_the_programs_folder_the_font_and_the_path(self):
        told = summary(MANIFEST, "/usr/bin:/bin")
        self.assertEqual(told, [
            "make install: trelunax, trelunax-headless, trelunax-mkfont in /opt/t/games",
            "make install: the font in /opt/t/share/trelunax, read by the installed trelunax "
            "where the working folder has no fonty folder",
            "make install: /opt/t/games is not on PATH; start /opt/t/games/trelunax, or add the "
            "folder to PATH",
        ])
        self.assertEqual(len(summary(MANIFEST, "/usr/bin:/opt/t/games/")), 2,
                         "no word about PATH when the folder is on it")


if __name__ == "__main__":
    unittest.main()
