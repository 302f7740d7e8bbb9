"""A replay steered in the window with the player's keys: --at starts it at a moment at once,
the arrows change its speed, Space pauses it, End skips to the end and hands over, Esc hands
over at once. The title says where it is; the picture standing at each stop is the headless
replay's at that moment, and the run handed over goes on as the same run."""
import re
import subprocess
import time
import unittest
from pathlib import Path

from made_tapes import typical_tape
from program_run import WindowTestCase, wait_until
from screen_image import png_complete, read_png
from test_tape import headless_program, microseconds, seconds

KEEPING = "trelunax: keeping a tape of the run"
KEPT = re.compile(r"^trelunax: kept the run in (.*\.tape)$", re.M)
SAVED = re.compile(r"^trelunax: saved (.*\.png)$", re.M)
STOP = re.compile(r"^stop ([0-9.]+)$", re.M)
HANDED_OVER = "the keyboard is yours"
TAPE_S = 600


def title(run):
    return run.server.xdotool("getwindowname", run.window).strip()


def replay_title(position, speed, paused=False):
    state = "replay paused" if paused else "replay"
    return re.compile(rf"^TRELUNAX - {state} {position} / 10:00 {speed} - ")


class StandingPictures(WindowTestCase):
    def start_replay(self, tape_text, *arguments):
        run = self.start(arguments=["--scale", "1", "--replay", "run.tape", *arguments],
                         prepare=lambda folder: (folder / "run.tape").write_text(tape_text))
        run.window = wait_until(lambda: self.server.find_window("^TRELUNAX - "),
                                "the replaying window", run=run)
        run.focus()
        return run

    def wait_for_title(self, run, pattern, what):
        return wait_until(lambda: pattern.search(title(run)), what, run=run)

    def count(self, run, pattern):
        return len(pattern.findall(run.messages()))

    def assert_standing_picture_is_the_headless_replays(self, run, what, tape_text=None):
        """F9 twice keeps the run until the moment it stands at; PrintScreen saves the picture
        standing, which is the headless replay's shot of that tape (or of tape_text, when
        given) at that moment."""
        kept, saved = self.count(run, KEPT), self.count(run, SAVED)
        run.key("F9")
        wait_until(lambda: run.messages().count(KEEPING) > kept, "F9 keeping a tape", run=run)
        run.key("F9")
        wait_until(lambda: self.count(run, KEPT) > kept, "the tape kept", run=run)
        run.key("Print")
        wait_until(lambda: self.count(run, SAVED) > saved, "the picture saved", run=run)
        tape = Path(KEPT.findall(run.messages())[-1])
        shot = Path(SAVED.findall(run.messages())[-1])
        wait_until(lambda: png_complete(run.folder / shot), "the picture written", run=run)
        kept_text = (run.folder / tape).read_text()
        standing_us = microseconds(STOP.search(kept_text).group(1)) - 1
        tape_text = tape_text or kept_text
        script = run.folder / "standing.script"
        # The window saves its pictures at twice the screen's size.
        script.write_text(tape_text + f"at {seconds(standing_us)} picture 2 standing.png\n")
        done = subprocess.run([headless_program(), str(script)], cwd=run.folder,
                              capture_output=True, text=True, timeout=120)
        self.assertIn(done.returncode, (0, 124), done.stderr)
        ours, theirs = read_png(run.folder / shot), read_png(run.folder / "standing.png")
        self.assertEqual((ours.width, ours.height), (theirs.width, theirs.height))
        self.assertTrue(ours.rgb == theirs.rgb, f"{what}: the picture at {standing_us} us")
        return standing_us


class ReplaySteeringTest(StandingPictures):
    def test_at_speeds_pause_and_end_stand_on_the_headless_replays_pictures(self):
        run = self.start_replay(typical_tape(TAPE_S), "--at", "300")
        self.wait_for_title(run, replay_title(r"5:0\d", "x1"), "the replay at 5:00")
        run.key("Right", "Up")
        self.wait_for_title(run, replay_title(r"5:\d\d", "x4"), "the replay at x4")
        run.key("space")
        self.wait_for_title(run, replay_title(r"5:\d\d", "x4", paused=True), "the replay paused")
        paused_us = self.assert_standing_picture_is_the_headless_replays(run, "paused")
        self.assertGreaterEqual(paused_us, 300_000_000)
        # Still standing after F9 and PrintScreen; then x2, going on.
        self.wait_for_title(run, replay_title(r"5:\d\d", "x4", paused=True), "paused still")
        run.key("Left", "space")
        self.wait_for_title(run, replay_title(r"[5-9]:\d\d", "x2"), "the replay at x2")
        # End: to the tape's end at once, and the keyboard is the user's there. Pause holds
        # the run handed over, as the same run the tape began.
        run.key("End")
        wait_until(lambda: HANDED_OVER in run.messages(), "the hand-over at the end", run=run)
        run.key("Pause")
        wait_until(lambda: title(run).endswith("PAUSED"), "Pause holding", run=run)
        held_us = self.assert_standing_picture_is_the_headless_replays(run, "handed over")
        self.assertGreaterEqual(held_us, TAPE_S * 1_000_000)
        run.close_window()
        self.assert_ends_with_status(run, 0)

    def test_esc_hands_over_at_once_and_the_rest_of_the_tape_is_not_played(self):
        tape = ("tape 1\nat 1 key Enter\nat 1.5 key a\nat 8 key Esc\nat 9 key b\n"
                "stop 12\n")
        run = self.start_replay(tape, "--at", "6", "--tape", "kept.tape")
        wait_until(lambda: re.search(r" - replay 0:0[6-7] / 0:12 x1 - ", title(run)),
                   "the replay at 0:06", run=run)
        run.key("Escape")
        wait_until(lambda: HANDED_OVER in run.messages(), "the hand-over", run=run)
        # The tape's Esc would have left editor mode by 8 s of it: still writing there.
        time.sleep(3.5)
        self.wait_for_title(run, re.compile("^TRELUNAX - writing: "), "editor mode's title")
        run.key("q")
        run.close_window()
        self.assert_ends_with_status(run, 0)
        kept = [line.split()[-1] for line in (run.folder / "kept.tape").read_text().splitlines()
                if line.startswith("at ")]
        self.assertEqual(kept, ["Enter", "a", "q"])


class ResumeTest(StandingPictures):
    def test_a_killed_run_resumed_goes_on_from_its_kept_tape(self):
        killed = self.start(arguments=["--scale", "1"])
        killed.wait_for_window()
        killed.key("plus", "minus", "Return", "a", "b", "Right", "Escape", "minus")
        # Long enough for the run's time to be marked past its last key.
        time.sleep(2.5)
        killed.program.process.kill()
        killed.program.process.wait()
        runs = list((killed.state_folder / "trelunax").glob("run-*.tape"))
        self.assertEqual(len(runs), 1, runs)
        kept = runs[0].read_text()
        self.assertEqual([line.split()[-1] for line in kept.splitlines()
                          if line.startswith("at ") and " key " in line],
                         ["+", "-", "Enter", "a", "b", "Right", "Esc", "-"])
        self.assertNotIn("\nstop ", kept, "killed, the run had no end to write")

        state = {"XDG_STATE_HOME": str(killed.state_folder)}
        resumed = self.start(arguments=["--scale", "1", "--resume"], extra_env=state)
        resumed.window = wait_until(lambda: self.server.find_window("^TRELUNAX"),
                                    "the window", run=resumed)
        resumed.focus()
        wait_until(lambda: HANDED_OVER in resumed.messages(), "the hand-over", run=resumed)
        self.assertIn(f"going on with the run kept in {runs[0]}", resumed.messages())
        resumed.key("Pause")
        wait_until(lambda: title(resumed).endswith("PAUSED"), "Pause holding", run=resumed)
        held_us = self.assert_standing_picture_is_the_headless_replays(resumed, "resumed",
                                                                       tape_text=kept)
        self.assertGreater(held_us, max(microseconds(at) for at in
                                        re.findall(r"^at ([0-9.]+) ", kept, re.M)))
        # Gone on with, the killed run is done with; the help screen ends the resumed one.
        wait_until(lambda: not runs[0].exists(), "the killed run marked", run=resumed)
        resumed.key("Return", "Escape")  # Return ends the hold unseen, Esc shows the help
        wait_until(lambda: title(resumed).startswith("TRELUNAX - help"), "the help screen",
                   run=resumed)
        resumed.key("x")
        self.assert_ends_with_status(resumed, 0)
        names = sorted(path.name for path in (killed.state_folder / "trelunax").iterdir())
        self.assertEqual(len(names), 2, names)
        self.assertTrue(all(name.endswith(".ended.tape") for name in names), names)

        afresh = self.start(arguments=["--scale", "1", "--resume"], extra_env=state)
        afresh.wait_for_window()
        self.assertIn("trelunax: no run to go on with in ", afresh.messages())
        afresh.close_window()
        self.assert_ends_with_status(afresh, 0)


if __name__ == "__main__":
    unittest.main()
