"""The command line as a user meets it: help and version with no display, a refused option
with status 2 before any window, the window's first size and the full screen, --folder as
an installed program's menu entry uses it, and the lines that tell the terminal what
happened to the font and to a screenshot."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import fixture_font
from program_run import WAIT_LIMIT_S, WindowTestCase, program_path, wait_until
from screen_states import help_shown, wait_for_blinking
from x_display import SCREEN_HEIGHT, SCREEN_WIDTH

CURSOR = (30, 40)
FULL_SCREEN = (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
SHOT_NAME = re.compile(r"^trelunax-\d{8}-\d{6}(-\d+)?\.png$")
VERSION_LINE = re.compile(r"^(trelunax(-headless|-mkfont)?) (\d+\.\d+\.\d+)\n$")
PROGRAMS = ("trelunax", "trelunax-headless", "trelunax-mkfont")
SHORT_FONT_BYTES = 1000


def without_display(*arguments, program=None):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return subprocess.run([program or program_path(), *arguments], env=env, text=True,
                          capture_output=True, stdin=subprocess.DEVNULL, timeout=WAIT_LIMIT_S)


def temporary_folder(test):
    handle = tempfile.TemporaryDirectory(prefix="trelunax-e2e-")
    test.addCleanup(handle.cleanup)
    return Path(handle.name)


class AnswersWithoutAWindowTest(unittest.TestCase):
    def test_help_and_version_need_no_display_and_all_three_share_the_version(self):
        for option in ("--help", "-h"):
            with self.subTest(option=option):
                done = without_display(option)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertTrue(done.stdout.startswith("Usage: trelunax "), done.stdout)
                self.assertIn("fonty/kamenic8.fon", done.stdout, "where the font is looked for")
                self.assertIn("PrintScreen", done.stdout, "the keys")
        versions = set()
        folder = Path(program_path()).parent
        for name in PROGRAMS:
            with self.subTest(program=name):
                done = without_display("--version", program=folder / name)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                match = VERSION_LINE.match(done.stdout)
                self.assertTrue(match, done.stdout)
                self.assertEqual(match.group(1), name)
                versions.add(match.group(3))
        self.assertEqual(len(versions), 1, versions)

    def test_a_refused_option_says_what_is_wrong_in_one_line_and_ends_with_status_2(self):
        # With no display, trying for a window would end in status 1 instead.
        for arguments, error in ((["--bogus"], "unknown option --bogus"),
                                 (["--scale", "0"], "--scale takes a whole number from 1 to 8, "
                                                    "not \"0\""),
                                 (["--help", "x"], "unexpected argument x")):
            with self.subTest(arguments=arguments):
                done = without_display(*arguments)
                self.assertEqual((done.returncode, done.stdout), (2, ""), done.stderr)
                self.assertEqual(done.stderr, f"trelunax: {error} (try 'trelunax --help')\n")

    def test_all_three_programs_name_the_option_a_slip_of_the_keys_was_meant_for(self):
        programs = Path(program_path()).parent
        for name, written, meant in (("trelunax", "--sacle", "--scale"),
                                     ("trelunax", "--fulscreen", "--fullscreen"),
                                     ("trelunax-headless", "--Version", "--version"),
                                     ("trelunax-mkfont", "--outptu=a.fon", "--output")):
            with self.subTest(program=name, written=written):
                done = without_display(written, program=programs / name)
                self.assertEqual((done.returncode, done.stdout), (2, ""), done.stderr)
                self.assertEqual(done.stderr,
                                 f"{name}: unknown option {written.partition('=')[0]}, did you "
                                 f"mean {meant}? (try '{name} --help')\n")

    def test_help_and_version_that_cannot_be_written_end_as_other_output_failures_do(self):
        programs = Path(program_path()).parent
        for name, status in (("trelunax", 1), ("trelunax-headless", 3), ("trelunax-mkfont", 1)):
            for option in ("--help", "--version"):
                with self.subTest(program=name, option=option), open("/dev/full", "w") as full:
                    done = subprocess.run([programs / name, option], stdout=full, text=True,
                                          stderr=subprocess.PIPE, timeout=WAIT_LIMIT_S)
                    self.assertEqual(done.returncode, status, done.stderr)
                    self.assertEqual(done.stderr, f"{name}: cannot write to standard output: "
                                                  f"No space left on device\n")

    def test_all_three_programs_take_a_value_after_the_option_or_after_an_equals_sign(self):
        folder = temporary_folder(self)
        programs = Path(program_path()).parent
        for form in (["--output", "a.fon"], ["--output=b.fon"], ["-oc.fon"]):
            with self.subTest(form=form):
                done = subprocess.run([programs / "trelunax-mkfont", *form], cwd=folder,
                                      capture_output=True, text=True, timeout=WAIT_LIMIT_S)
                self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(p.name for p in folder.iterdir()), ["a.fon", "b.fon", "c.fon"])
        for form in (["--folder", str(folder)], [f"--folder={folder}"]):
            with self.subTest(form=form):
                done = subprocess.run([programs / "trelunax-headless", *form], input="stop 0\n",
                                      capture_output=True, text=True, timeout=WAIT_LIMIT_S)
                self.assertEqual(done.returncode, 124, done.stderr)


class WindowOptionsTest(WindowTestCase):
    def test_fullscreen_starts_on_the_full_screen_and_f11_leaves_it_at_the_scale_given(self):
        self.server.start_window_manager()
        run = self.start(arguments=["--fullscreen", "--scale", "1"])
        run.wait_for_window()
        wait_until(lambda: run.geometry() == FULL_SCREEN, "the full screen", run=run)
        run.key("F11")
        wait_until(lambda: run.geometry()[2:] == (640, 480), "a window of 640 x 480", run=run)
        run.close_window()
        self.assert_ends_with_status(run, 0)

    def test_a_scale_larger_than_the_desktop_gives_way_to_the_largest_that_fits(self):
        run = self.start(arguments=["--scale=8"])
        run.wait_for_window()
        # 1600 x 1000 takes twice 640 x 480, not three times.
        self.assertEqual(run.geometry()[2:], (1280, 960))
        self.assertEqual(run.messages(),
                         f"trelunax: --scale 8 does not fit the desktop ({SCREEN_WIDTH} x "
                         f"{SCREEN_HEIGHT}): the window opens at scale 2\n")
        run.close_window()
        self.assert_ends_with_status(run, 0)

    def test_folder_reads_the_font_there_and_screenshots_go_to_the_pictures_folder(self):
        data = temporary_folder(self)
        fixture_font.write_font(data)
        home = temporary_folder(self)
        pictures = home / "Obrázky"
        pictures.mkdir()
        (home / ".config").mkdir()
        (home / ".config" / "user-dirs.dirs").write_text(
            '# written by xdg-user-dirs-update\nXDG_PICTURES_DIR="$HOME/Obrázky"\n')
        # The working folder has no font: only the one named can be read.
        run = self.start(arguments=["--folder", str(data), "--scale", "2"], font=False,
                         extra_env={"HOME": str(home)}, unset=("XDG_CONFIG_HOME",),
                         output_apart=True)
        run.wait_for_window()
        self.assertEqual(run.geometry()[2:], (1280, 960), "the scale given")
        run.key("Return")
        wait_for_blinking(run, CURSOR)  # editor mode: the font was read, no help screen

        run.key("Print")
        shot = wait_until(lambda: [p for p in pictures.iterdir() if SHOT_NAME.match(p.name)],
                          "a screenshot in the pictures folder", run=run)[0]
        wait_until(lambda: f"trelunax: saved {shot}\n" in run.messages(),
                   "the file's name on standard error", run=run)
        self.assertEqual(run.output(), "", "nothing on standard output")
        self.assertEqual(run.server.xdotool("getwindowname", run.window).strip(),
                         f"TRELUNAX - saved {shot.name} in {pictures}")
        wait_until(lambda: run.title() == "TRELUNAX - writing: Enter or Esc to go back",
                   "the editor's keys in the title again", run=run)
        self.assertEqual(sorted(p.name for p in data.iterdir()), ["fonty"])
        self.assertEqual(sorted(p.name for p in (data / "fonty").iterdir()), ["kamenic8.fon"])
        self.assertEqual(sorted(p.name for p in run.folder.iterdir()), ["program-output.txt"])
        run.close_window()
        self.assert_ends_with_status(run, 0)

    def test_a_screenshot_that_cannot_be_saved_says_why_and_the_title_says_so(self):
        data = temporary_folder(self)
        fixture_font.write_font(data)
        home = temporary_folder(self) / "gone"  # no pictures folder, and no home to fall to
        run = self.start(arguments=["--folder", str(data)], font=False,
                         extra_env={"HOME": str(home)}, unset=("XDG_CONFIG_HOME",))
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        run.key("Print")
        wait_until(lambda: f"trelunax: cannot save a screenshot in {home}: No such file or "
                           f"directory\n" in run.messages(), "the reason on standard error",
                   run=run)
        self.assertEqual(run.server.xdotool("getwindowname", run.window).strip(),
                         "TRELUNAX - screenshot not saved")
        self.assertEqual(sorted(p.name for p in data.iterdir()), ["fonty"])
        run.close_window()
        self.assert_ends_with_status(run, 0)


def built_font_hint(programs):
    """What a line about the font adds for a build that made the font in its own data folder."""
    built = programs / "share" / "trelunax"
    if not (built / "fonty" / "kamenic8.fon").exists():
        return ""
    return f", or --folder {built} reads the one built with the program"


class FontMessageTest(WindowTestCase):
    def test_no_font_folder_shows_the_help_screen_and_says_why_in_one_line(self):
        run = self.start(font=False)
        run.wait_for_window()
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        looked_for = run.folder.resolve() / "fonty" / "kamenic8.fon"
        programs = Path(program_path()).resolve().parent
        self.assertEqual(run.messages(),
                         f"trelunax: cannot read the font {looked_for}: there is no folder "
                         f"{looked_for.parent}; {programs / 'trelunax-mkfont'} --output "
                         f"{looked_for} makes one{built_font_hint(programs)}\n")
        run.key("q")
        self.assert_ends_with_status(run, 0)

    def test_an_installed_program_reads_its_own_font_unless_the_working_folder_has_one(self):
        prefix = temporary_folder(self)
        (prefix / "games").mkdir()
        installed = prefix / "games" / "trelunax"
        shutil.copy2(program_path(), installed)
        fixture_font.write_font(prefix / "share" / "trelunax")

        run = self.start(font=False, program=installed)
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)  # editor mode: the installed font was read
        run.key("Print")  # and the screenshot goes to the working folder all the same
        shot = wait_until(lambda: [p for p in run.folder.iterdir() if SHOT_NAME.match(p.name)],
                          "a screenshot in the working folder", run=run)[0]
        # Named in whole: the working folder need not be where the user typed make.
        wait_until(lambda: f"trelunax: saved {shot.resolve()}\n" in run.messages(),
                   "the whole path on standard error", run=run)
        self.assertEqual(run.server.xdotool("getwindowname", run.window).strip(),
                         f"TRELUNAX - saved {shot.name} in {run.folder.resolve()}")
        run.close_window()
        self.assert_ends_with_status(run, 0)
        self.assertNotIn("cannot read the font", run.messages())
        self.assertEqual(sorted(p.name for p in (prefix / "share" / "trelunax").iterdir()),
                         ["fonty"])

        # A fonty folder of the user's own is the one read, and what is wrong with it is told.
        run = self.start(font=False, program=installed,
                         prepare=lambda folder: (folder / "fonty").mkdir())
        run.wait_for_window()
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        looked_for = run.folder.resolve() / "fonty" / "kamenic8.fon"
        self.assertEqual(run.messages(),
                         f"trelunax: cannot read the font {looked_for}: there is no such file; "
                         f"trelunax-mkfont --output {looked_for} makes one\n")
        run.key("q")
        self.assert_ends_with_status(run, 0)

    def test_a_short_font_is_told_in_one_line_and_the_program_runs_on(self):
        run = self.start(font=fixture_font.font_bytes()[:SHORT_FONT_BYTES])
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)  # editor mode, not the help screen
        looked_for = (run.folder / "fonty" / "kamenic8.fon").resolve()
        maker = Path(program_path()).resolve().parent / "trelunax-mkfont"
        self.assertEqual(run.messages(),
                         f"trelunax: the font {looked_for} has {SHORT_FONT_BYTES} of its 4096 "
                         f"bytes: characters past its end are drawn empty; {maker} "
                         f"--force --output {looked_for} makes a whole one\n")
        run.close_window()
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
