"""The help screen's English in the README and the manual page: one line for each line the
program shows, in its order, the README beside the Czech of the program's own text."""
import html
import os
import re
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("TRELUNAX_SOURCE", Path(__file__).resolve().parents[2]))
HELP_LINES = 23  # and the prompt


def program_lines():
    """The UTF-8 reading written beside each line of help/help_text.cpp, the prompt last."""
    text = (SOURCE / "help" / "help_text.cpp").read_text()
    return [line.strip() for line in re.findall(r"^\s*// (.+)$", text, re.M)
            if not line.startswith("The help page")]


def readme_table():
    text = (SOURCE / "README.md").read_text()
    section = text.split("## The help screen", 1)[1].split("\n## ", 1)[0]
    rows = [line for line in section.splitlines() if line.startswith("| ")][2:]  # past the heading
    return [tuple(html.unescape(cell.strip()) for cell in row.strip("|").split(" | "))
            for row in rows]


def manual_lines():
    text = (SOURCE / "packaging" / "man" / "trelunax.6").read_text()
    section = text.split(".Sh HELP SCREEN", 1)[1]
    block = section.split(".Bd -literal\n", 1)[1].split(".Ed\n", 1)[0]
    return [line.replace("\\e", "\\").strip() for line in block.splitlines()]


class HelpTranslationTest(unittest.TestCase):
    def test_every_line_of_the_help_screen_has_its_english_in_the_readme_and_the_manual(self):
        czech = program_lines()
        self.assertEqual(len(czech), HELP_LINES + 1, czech)
        table = readme_table()
        self.assertEqual([row[0] for row in table], czech)
        english = [row[1] for row in table]
        self.assertTrue(all(english), table)
        self.assertEqual(manual_lines(), english)


if __name__ == "__main__":
    unittest.main()
