"""A session in the window kept as a tape (growth, speed keys, editor mode with Czech letters,
Pause, the help screen) is the same run when the headless runner replays it and when the
window replays it: recordings taken during its Pauses show the same pictures at the same
machine times. While the pattern grows, a recording has at least 25 frames a second."""
import os
import re
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import fixture_font
from program_run import WAIT_LIMIT_S, WINDOW_NAME, WindowTestCase, program_path, wait_until
from screen_states import (cells_now, changed, grown, help_shown, still_cells_showing,
                           wait_for_blinking)

CURSOR = (30, 40)
MORE_CELLS = 200
# č and ř of the Czech layout are codes 159 and 253 of code page 852.
CZECH = {"ccaron": 159, "rcaron": 253}
# Long enough for the replay's hold to be seen standing before F12 is pressed in it.
HELD_S = 2.5
REPLAYING_TITLE = "^TRELUNAX - replay "
# The title while a hold stands, live or replayed: a picture standing still is no sign of
# one, for the pattern can stand still on a loaded computer, and editor mode between keys.
HELD_TITLE = " - PAUSED"
RECORDING = re.compile(r"^trelunax: recording to (.*\.gif)$", re.M)
RECORDED = re.compile(r"^trelunax: recorded (.*\.gif)$", re.M)
KEPT = re.compile(r"^trelunax: kept the run in (.*\.tape)$", re.M)
HOLD = re.compile(r"^at ([0-9.]+) hold ([0-9.]+)$", re.M)
ENTER = re.compile(r"^at ([0-9.]+) key Enter$", re.M)
FRAME_SIZE = ("640", "480")
MOST_GROWING_DELAY_CS = 4


def headless_program():
    path = os.environ.get("TRELUNAX_HEADLESS")
    if not path:
        raise unittest.SkipTest("TRELUNAX_HEADLESS names no program")
    return path


def microseconds(seconds_text):
    whole, _, fraction = seconds_text.partition(".")
    return int(whole) * 1_000_000 + int((fraction + "000000")[:6])


def seconds(us):
    return "%d.%06d" % divmod(us, 1_000_000)


def frames(path):
    """(delay in hundredths, the signature of the composed picture's pixels) of every frame.
    ImageMagick hashes each picture itself: a long recording on a slow machine has thousands
    of frames, whose pixels read into Python took minutes."""
    lines = subprocess.run(["convert", str(path), "-coalesce", "-format", "%T %w %h %#\n",
                            "info:"], check=True, capture_output=True, text=True,
                           timeout=120).stdout.split("\n")
    shown = [line.split() for line in lines if line]
    assert all((width, height) == FRAME_SIZE for _, width, height, _ in shown), \
        "every composed frame is the whole picture"
    return [(int(delay), signature) for delay, _, _, signature in shown]


def wait_for_the_hold(run):
    """Waits until the title says a hold stands; returns the picture held."""
    wait_until(lambda: run.title().endswith(HELD_TITLE), "the hold", run=run)
    return run.view().colours(False)


class TapeTargetTest(WindowTestCase):
    def test_a_tape_target_that_can_never_take_the_tape_is_refused_before_any_window(self):
        handle = tempfile.TemporaryDirectory(prefix="trelunax-e2e-")
        self.addCleanup(handle.cleanup)
        folder = Path(handle.name)
        fixture_font.write_font(folder)
        os.mkfifo(folder / "fifo")
        (folder / "folder").mkdir()
        for target, reason in (("fifo", "Not a regular file (a FIFO)"),
                               ("folder", "Is a directory"), ("/dev/null", "Not a regular "
                                                              "file (a device)"),
                               ("gone/run.tape", "No such file or directory")):
            with self.subTest(target=target):
                done = subprocess.run([program_path(), "--tape", target], cwd=folder,
                                      env=self.server.env(), capture_output=True, text=True,
                                      timeout=WAIT_LIMIT_S)
                self.assertEqual((done.returncode, done.stdout), (1, ""))
                self.assertEqual(done.stderr,
                                 f"trelunax: cannot keep the run's tape in {target}: {reason}\n")
        self.assertIsNone(self.server.find_window(WINDOW_NAME), "no window opened")
        self.assertEqual(sorted(p.name for p in folder.iterdir()),
                         ["fifo", "folder", "fonty"])

    def test_a_tape_that_cannot_be_saved_at_the_end_says_so_and_ends_with_status_1(self):
        run = self.start(arguments=["--tape", "kept/run.tape"],
                         prepare=lambda folder: (folder / "kept").mkdir())
        run.wait_for_window()
        (run.folder / "kept").rmdir()  # the folder gone while the program runs
        run.close_window()
        self.assert_ends_with_status(run, 1)
        self.assertEqual(run.messages(), "trelunax: cannot keep the run's tape in kept/run.tape: "
                                         "No such file or directory\n")


class ReplayEndTest(WindowTestCase):
    def test_a_replay_that_ends_on_the_help_screen_hands_over_at_its_stop(self):
        """The program then waits for a key with no end: the window says so all the same."""
        run = self.start(arguments=["--replay", "help.tape"], prepare=lambda folder: (
            folder / "help.tape").write_text("tape 1\nat 0.3 key Esc\nstop 0.6\n"))
        wait_until(lambda: "the keyboard is yours" in run.messages(), "the replay's end",
                   run=run)
        run.window = wait_until(lambda: run.server.find_window("^TRELUNAX"), "the window",
                                run=run)
        run.focus()
        run.key("q")
        self.assert_ends_with_status(run, 0)


class TapeTest(WindowTestCase):
    def replay_headless(self, folder, tape, record_from, record_until, name):
        """The tape run by trelunax-headless with a recording between two moments."""
        script = folder / (name + ".script")
        script.write_text(tape + f"at {seconds(record_from)} record {name}.gif\n"
                          f"at {seconds(record_until)} record stop\n")
        done = subprocess.run([headless_program(), str(script)], cwd=folder,
                              capture_output=True, text=True, timeout=120)
        self.assertIn(done.returncode, (0, 124), done.stderr)
        return frames(folder / (name + ".gif"))

    def hold_for_a_recording(self, run, record_line):
        """Pause, F12 while held, Return to end the hold (the program never sees it)."""
        count = len(record_line.findall(run.messages()))
        run.key("Pause")
        wait_for_the_hold(run)
        run.key("F12")
        wait_until(lambda: len(record_line.findall(run.messages())) > count, "F12's line",
                   run=run)
        time.sleep(HELD_S)
        run.key("Return")

    def keep_a_session(self):
        run = self.start(arguments=["--tape", "live.tape"], output_apart=True)
        run.wait_for_window()
        wait_until(lambda: grown(cells_now(run, CURSOR, exact=False)) > MORE_CELLS,
                   "the pattern growing", run=run)
        run.key("minus", "minus", "plus")
        self.hold_for_a_recording(run, RECORDING)
        held = cells_now(run, CURSOR, exact=False)
        wait_until(lambda: changed(cells_now(run, CURSOR, exact=False), held) > MORE_CELLS,
                   "the pattern growing after the hold", run=run)
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        run.key(*CZECH)
        typed = {(30, 40 + i): code for i, code in enumerate(CZECH.values())}
        still_cells_showing(run, (30, 42), typed)
        run.key("Right", "Down")
        self.hold_for_a_recording(run, RECORDED)
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.close_window()
        self.assert_ends_with_status(run, 0)
        kept = wait_until(lambda: KEPT.search(run.messages()), "the tape kept", run=run)
        self.assertEqual(Path(kept.group(1)).name, "live.tape")
        self.assertEqual(run.output(), "", "the recordings' and the tape's lines on standard "
                                           "error, nothing on standard output")
        return run

    def test_a_kept_session_replays_as_the_same_run_headless_and_in_the_window(self):
        live = self.keep_a_session()
        tape = (live.folder / "live.tape").read_text()
        for code in CZECH.values():
            self.assertIn(f" key code:{code}\n", tape)
        holds = [microseconds(at) for at, _ in HOLD.findall(tape)]
        self.assertEqual(len(holds), 2, tape)
        # F12 came in the service call each hold came in, the first of its machine time, where
        # the headless replay's recording starts at the hold's moment: the same frames, the
        # first (the picture the Pause held) too.
        window = frames(live.folder / RECORDING.search(live.messages()).group(1))
        headless = self.replay_headless(live.folder, tape, holds[0], holds[1], "live")
        self.assertEqual(window, headless, tape)
        # From the first hold to Enter the pattern grew.
        enter_cs = microseconds(ENTER.search(tape).group(1)) // 10_000
        starts_cs = holds[0] // 10_000
        growing = 0
        for delay, _ in window:
            if starts_cs >= enter_cs:
                break
            self.assertLessEqual(delay, MOST_GROWING_DELAY_CS, f"frame {growing}")
            starts_cs += delay
            growing += 1
        self.assertGreaterEqual(growing, 5, "frames while the pattern grew")

        # The window's replay: the tape's holds stand as long, and F12 in them records; the
        # keyboard is the user's after the tape, on the help screen, where a key ends it.
        replay = self.start(arguments=["--replay", str(live.folder / "live.tape"),
                                       "--tape", "replayed.tape"])
        replay.window = wait_until(lambda: self.server.find_window(REPLAYING_TITLE),
                                   "the replaying window", run=replay)
        replay.focus()
        replay.key("x", "y")  # the tape's keyboard until its end: these are lost
        for line in (RECORDING, RECORDED):
            held = wait_for_the_hold(replay)
            replay.key("F12")
            wait_until(lambda: line.search(replay.messages()), "F12's line", run=replay)
            wait_until(lambda: replay.view().colours(False) != held, "the hold's end",
                       run=replay)
        wait_until(lambda: "the keyboard is yours" in replay.messages(), "the replay's end",
                   run=replay)
        replay.key("q")
        self.assert_ends_with_status(replay, 0)
        replayed = (replay.folder / "replayed.tape").read_text()
        kept_lines = [line for line in tape.splitlines() if line.startswith("at ")]
        replayed_lines = [line for line in replayed.splitlines() if line.startswith("at ")]
        self.assertEqual(replayed_lines[:-1], kept_lines)
        self.assertTrue(replayed_lines[-1].endswith(" key q"), replayed_lines[-1])
        # The player holds at the first call at or after each hold's moment, as the headless
        # runner's lines do: the same frames, the first too.
        in_window = frames(replay.folder / RECORDING.search(replay.messages()).group(1))
        self.assertEqual(in_window, self.replay_headless(live.folder, tape, holds[0], holds[1],
                                                         "replayed"))


if __name__ == "__main__":
    unittest.main()
