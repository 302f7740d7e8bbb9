"""The worked example of docs/headless.md: its script, and each terminal session shown
after it, run in a fresh folder; every line the page shows must be what the program says.
The packed tape shown there is the plain one before it, packed."""
import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT_HEADING = "`demo.script`:"
FONT_BYTES = 4096  # what the glyphs look like changes none of the output shown
SESSION_LIMIT_S = 60


def code_blocks(text):
    """(the line before the block, the block's lines) for every fenced block."""
    blocks = []
    for match in re.finditer(r"([^\n]*)\n\n?```[a-z]*\n(.*?)```", text, re.S):
        blocks.append((match.group(1), match.group(2).splitlines()))
    return blocks


def sessions(blocks):
    """Each terminal session: its commands, and the lines it shows after them."""
    found = []
    for _, lines in blocks:
        if not lines or not lines[0].startswith("$ "):
            continue
        commands = [line[2:] for line in lines if line.startswith("$ ")]
        shown = [line for line in lines if not line.startswith("$ ")]
        found.append((commands, shown))
    return found


class HeadlessExamplesTest(unittest.TestCase):
    def setUp(self):
        self.page = (Path(os.environ["TRELUNAX_DOCS"]) / "headless.md").read_text()
        program = Path(os.environ["TRELUNAX_HEADLESS"])
        handle = tempfile.TemporaryDirectory(prefix="trelunax-docs-")
        self.addCleanup(handle.cleanup)
        self.folder = Path(handle.name)
        (self.folder / "fonty").mkdir()
        (self.folder / "fonty" / "kamenic8.fon").write_bytes(bytes(FONT_BYTES))
        # The page calls the program by name, as an installed one is called.
        (self.folder / "bin").mkdir()
        (self.folder / "bin" / "trelunax-headless").symlink_to(program)
        self.env = dict(os.environ, PATH=f"{self.folder / 'bin'}:{os.environ['PATH']}")

    def test_each_session_shows_what_the_program_says(self):
        blocks = code_blocks(self.page)
        scripts = [lines for before, lines in blocks if before == SCRIPT_HEADING]
        self.assertEqual(len(scripts), 1, "one demo.script on the page")
        (self.folder / "demo.script").write_text("\n".join(scripts[0]) + "\n")
        found = sessions(blocks)
        self.assertGreaterEqual(len(found), 2, "the worked example and the failed shot")
        for commands, shown in found:
            with self.subTest(commands=commands):
                done = subprocess.run(["bash", "-c", "\n".join(commands)], cwd=self.folder,
                                      env=self.env, capture_output=True, text=True,
                                      timeout=SESSION_LIMIT_S)
                self.assertEqual(done.stdout.splitlines(), shown, done.stderr)

    def test_the_packed_tape_shown_runs_as_the_plain_one(self):
        tapes = [lines for _, lines in code_blocks(self.page)
                 if lines and lines[0].startswith("tape 1")]
        plain = [lines for lines in tapes if lines[0] == "tape 1"]
        packed = [lines for lines in tapes if lines[0] == "tape 1 packed"]
        self.assertEqual((len(plain), len(packed)), (1, 1), "a tape on the page, and packed")
        outputs = []
        for name, lines in (("plain.tape", plain[0]), ("packed.tape", packed[0])):
            (self.folder / name).write_text("\n".join(lines) + "\n")
            done = subprocess.run([os.environ["TRELUNAX_HEADLESS"], name], cwd=self.folder,
                                  capture_output=True, text=True, timeout=SESSION_LIMIT_S)
            outputs.append((done.returncode, done.stdout))
        self.assertTrue(outputs[0][1])
        self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    unittest.main()
