"""The Windows window program under wine in a private X server, as the Linux one is tested:
its opening picture is the headless runner's, keys reach it (Czech letters too), the help
screen ends it with status 0, and PrintScreen saves into a folder with a non-ASCII name."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

from growth_model import steps_matching  # noqa: E402
from program_run import WindowTestCase, wait_until  # noqa: E402
from screen_image import png_complete, read_png  # noqa: E402
from screen_states import (help_shown, still_cells, still_cells_showing,  # noqa: E402
                           wait_for_blinking)
from picture_view import CELL_PX  # noqa: E402
from wine_prefix import own_prefix, wine_env  # noqa: E402

CURSOR_START = (30, 40)
MAX_STEPS_SEARCHED = 400_000
# Three letters of code page 852 beside an ASCII one, typed as a Czech keyboard gives them.
CZECH_KEYS = {"rcaron": 0xFD, "uring": 0x85, "zcaron": 0xA7, "e": ord("e")}
# xdotool types a keysym the keymap lacks by remapping a spare keycode for it; at its default
# pace a loaded machine lost one such key, at this one none.
REMAPPED_KEY_DELAY_MS = 100
NON_ASCII_FOLDER = "Obrázky Růže"
NON_ASCII_TAPE = "Růže.tape"
SHOT_NAME = re.compile(r"^trelunax-\d{8}-\d{6}\.png$")
# A virtual moment well after Enter has been read, the editor mode waiting for keys.
SHOT_AFTER_ENTER_S = 0.5
STOPPED_STATUS = 124


def headless_shot(folder, steps):
    """The Linux headless runner's picture of editor mode entered after this many steps."""
    script = folder / "opening.script"
    entered_s = steps * 0.0004
    script.write_text(f"pass {steps} key Enter\n"
                      f"at {entered_s + SHOT_AFTER_ENTER_S:.4f} shot opening.png\n"
                      f"stop {entered_s + SHOT_AFTER_ENTER_S + 0.01:.4f}\n")
    done = subprocess.run([os.environ["TRELUNAX_HEADLESS"], str(script)], cwd=folder,
                          stdout=subprocess.DEVNULL, timeout=60)
    assert done.returncode == STOPPED_STATUS, f"the headless run ended with {done.returncode}"
    return read_png(folder / "opening.png")


def differing_lines(view, shot, skip_cell):
    """The picture's lines where the window and the shot differ, the bar's cell left out
    (it may blink between the two)."""
    box_x, box_y, box_width, _ = view.box
    scale = box_width // shot.width
    row, column = skip_cell
    skip_lines = range((row - 1) * CELL_PX, row * CELL_PX)
    skip_x = range((column - 1) * CELL_PX, column * CELL_PX)
    differing = []
    for y in range(shot.height):
        columns = [x for x in range(shot.width) if y not in skip_lines or x not in skip_x]
        shown = [view.image.pixel(box_x + x * scale, box_y + y * scale) for x in columns]
        if shown != [shot.pixel(x, y) for x in columns]:
            differing.append(y)
    return differing


class WindowUnderWineTest(WindowTestCase):
    def start(self, **options):
        prefix = own_prefix(self)
        return super().start(extra_env={"TRELUNAX_WINE_PREFIX": str(prefix)}, **options)

    def test_opening_picture_keys_and_the_help_screen_end(self):
        run = self.start(arguments=["--scale", "2"])
        run.wait_for_window()
        run.key("Return")
        cells, _ = still_cells(run, bar_cell=CURSOR_START)
        steps = steps_matching(cells, MAX_STEPS_SEARCHED)
        self.assertIsNotNone(steps, "the cells are those of the first growth steps")
        view = run.view()
        shot = headless_shot(run.folder, steps)
        self.assertEqual(differing_lines(view, shot, CURSOR_START), [],
                         "the window shows what the headless runner shows")

        row, column = CURSOR_START
        expected = {(row, column + i): code for i, code in enumerate(CZECH_KEYS.values())}
        run.key(*CZECH_KEYS, delay_ms=REMAPPED_KEY_DELAY_MS)
        still_cells_showing(run, (row, column + len(CZECH_KEYS)), expected)

        run.key("Escape")  # back to growing
        run.key("Escape")  # the help screen
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)

    def test_printscreen_saves_into_a_folder_with_a_non_ascii_name(self):
        run = self.start(working_folder=NON_ASCII_FOLDER)
        run.wait_for_window()
        run.key("Return")  # the font was read there: editor mode, not the help screen
        still_cells(run, bar_cell=CURSOR_START)
        run.key("Print")

        def saved():
            names = [path for path in run.folder.iterdir() if SHOT_NAME.match(path.name)]
            return names[0] if names and png_complete(names[0]) else None

        shot = wait_until(saved, "the screenshot in the folder", run=run)
        self.assertEqual(shot.parent.name, NON_ASCII_FOLDER)
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)
        # Named in whole, the Linux root being drive Z:, in UTF-8 like every path.
        windows_name = "Z:" + str(shot).replace("/", "\\")
        self.assertIn(f"trelunax: saved {windows_name}\r\n", run.messages())

    def test_the_font_beside_the_program_when_the_working_folder_has_none(self):
        run = self.start(font=False)
        run.wait_for_window()
        run.key("Return")  # editor mode: the font was read, or the help screen would show
        wait_for_blinking(run, CURSOR_START)
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)
        self.assertEqual(run.messages(), "", "no font line")

    def test_a_tape_named_in_utf8_is_kept_under_that_name(self):
        run = self.start(arguments=["--tape", NON_ASCII_TAPE])
        run.wait_for_window()
        run.key("Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)
        tape = run.folder / NON_ASCII_TAPE
        self.assertTrue(tape.is_file(), sorted(path.name for path in run.folder.iterdir()))
        self.assertIn(" key Esc\n", tape.read_text(encoding="utf-8"))


class ConsoleUnderWineTest(unittest.TestCase):
    """A window program on Windows has no console of its own; its answers still reach the
    streams it was started with, in Windows' text mode (lines end in CR LF)."""

    def test_help_and_version_reach_standard_output(self):
        program = os.environ["TRELUNAX_PROGRAM"]
        env = wine_env(own_prefix(self), DISPLAY="")
        for argument, start in (("--help", "Usage: trelunax "), ("--version", "trelunax ")):
            with self.subTest(argument=argument):
                done = subprocess.run([program, argument], capture_output=True, timeout=60,
                                      env=env)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.decode().startswith(start), done.stdout)
                self.assertTrue(done.stdout.endswith(b"\r\n"), done.stdout)
                self.assertNotIn(b"\n", done.stdout.replace(b"\r\n", b""), "every line in CR LF")
        done = subprocess.run([program, "--nope"], capture_output=True, timeout=60, env=env)
        self.assertEqual(done.returncode, 2)
        self.assertIn(b"unknown option --nope", done.stderr)

    def test_the_help_and_the_font_line_say_what_windows_has(self):
        """No XDG folders, no font maker (Windows ships none) and no POSIX shell's quoting:
        the Pictures folder, the local application data folder and the font beside the
        programs."""
        env = wine_env(own_prefix(self), DISPLAY="")
        done = subprocess.run([os.environ["TRELUNAX_PROGRAM"], "--help"], capture_output=True,
                              timeout=60, env=env, check=True)
        usage = done.stdout.decode()
        for linux in ("XDG", "~/", ".local", "trelunax-mkfont", "fonty/"):
            self.assertNotIn(linux, usage)
        for windows in ("your Pictures folder", "%LOCALAPPDATA%", "beside trelunax.exe"):
            self.assertIn(windows, usage)
        with tempfile.TemporaryDirectory() as folder:
            work = Path(folder) / "a b"
            (work / "fonty").mkdir(parents=True)
            (work / "run.script").write_text("stop 0.1\n")
            done = subprocess.run([os.environ["TRELUNAX_HEADLESS_PROGRAM"], "run.script"],
                                  cwd=work, capture_output=True, timeout=60, env=env)
        line = done.stderr.decode()
        self.assertIn("cannot read the font", line)
        self.assertIn("the fonty folder of the zip TRELUNAX came in", line)
        self.assertNotIn("trelunax-mkfont", line)
        self.assertNotIn("'", line)


if __name__ == "__main__":
    unittest.main()
