"""Each program's --help is written from its option table; its manual page and the READMEs
say the same: the synopsis names every option of the table and no other, and the
manual's OPTIONS list each one with its short name and its value, as --help does."""
import os
import re
import subprocess
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("TRELUNAX_SOURCE", Path(__file__).resolve().parents[2]))
PROGRAMS = {  # the program's variable, its manual page
    "trelunax": ("TRELUNAX_PROGRAM", "packaging/man/trelunax.6"),
    "trelunax-headless": ("TRELUNAX_HEADLESS", "packaging/man/trelunax-headless.6"),
    "trelunax-mkfont": ("TRELUNAX_MKFONT", "packaging/man/trelunax-mkfont.1"),
}
OPTION_LINE = re.compile(r"^  (?:-(\w), )?--([a-z][a-z-]*)(?: (\S+))?(?:  |$)")
LONG_NAME = re.compile(r"(?<![\w-])--?([a-z][a-z-]+)")
MAN_LONG_NAME = re.compile(r"\\-([a-z][a-z-]+)")


def leading_word(value):
    """FONT of FONT[:CPnnn], SECONDS of SECONDS|end: the value's name as a manual writes it."""
    return re.match(r"[\w.]*", value).group(0) if value else None


def usage(program):
    variable, _ = PROGRAMS[program]
    done = subprocess.run([os.environ[variable], "--help"], capture_output=True, text=True,
                          timeout=60, check=True)
    return done.stdout


def usage_synopsis(text):
    """The long options the Usage lines name (before the first empty line)."""
    return set(LONG_NAME.findall(text.split("\n\n", 1)[0]))


def usage_options(text):
    """{long name: (short name, value's name)} of the option lines."""
    options = {}
    for line in text.splitlines():
        match = OPTION_LINE.match(line)
        if match:
            short, name, value = match.groups()
            options[name] = (short, leading_word(value))
    return options


def manual_section(page, name):
    text = (SOURCE / PROGRAMS[page][1]).read_text()
    return text.split(f".Sh {name}\n", 1)[1].split("\n.Sh ", 1)[0]


def manual_options(page):
    """{long name: (short name, value's name)} of the OPTIONS list's items."""
    options = {}
    for line in manual_section(page, "OPTIONS").splitlines():
        if not line.startswith(".It Fl "):
            continue
        names = MAN_LONG_NAME.findall(line)
        short = re.search(r"Fl ([a-zA-Z])(?: |$)", line)
        value = re.search(r" Ar (\S+)", line)
        options[names[0]] = (short.group(1) if short else None,
                             value.group(1) if value else None)
    return options


class UsageTest(unittest.TestCase):
    def test_the_synopsis_names_every_option_and_the_manual_lists_them_as_help_does(self):
        for program in PROGRAMS:
            with self.subTest(program):
                text = usage(program)
                options = usage_options(text)
                self.assertIn("help", options)
                self.assertEqual(usage_synopsis(text), set(options), "--help's synopsis")
                self.assertEqual(set(MAN_LONG_NAME.findall(manual_section(program, "SYNOPSIS"))),
                                 set(options), "the manual's synopsis")
                self.assertEqual(manual_options(program), options, "the manual's options")

    def test_no_usage_line_is_wider_than_a_terminal(self):
        for program in PROGRAMS:
            with self.subTest(program):
                for line in usage(program).splitlines():
                    self.assertLess(len(line), 80, line)

    def test_the_readmes_show_the_programs_synopsis(self):
        synopsis = [line.replace("Usage:", "").strip()
                    for line in usage("trelunax").split("\n\n", 1)[0].splitlines()]
        for readme, heading in (("README.md", "## Options\n"),
                                ("packaging/windows/README.txt", "From a command prompt\n")):
            with self.subTest(readme):
                below_heading = (SOURCE / readme).read_text().split(heading, 1)[1]
                block = below_heading.lstrip("-\n").split("\n\n", 1)[0]
                self.assertEqual([line.strip() for line in block.splitlines()], synopsis)


if __name__ == "__main__":
    unittest.main()
