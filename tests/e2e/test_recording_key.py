"""F12 records the screen as an animated GIF named after the local time, shows it in the
title, prints where it goes and where it went, reaches the program as no key, and a
recording still running when the program ends, however it ends, is finished."""
import os
import re
import signal
import subprocess
import unittest

from program_run import WAIT_LIMIT_S, ProgramRun, WindowTestCase, wait_until
from x_display import XServer
from screen_states import help_shown, still_cells, wait_for_blinking

CURSOR = (30, 40)
RECORDING_TITLE = "TRELUNAX - recording (F12 ends)"
STARTED = re.compile(r"^trelunax: recording to (.*/(trelunax-\d{8}-\d{6}(-\d+)?\.gif))$", re.M)
ENDED = re.compile(r"^trelunax: recorded (.*\.gif)$", re.M)


def frames_of(path):
    """(canvas width, canvas height) of every frame, as ImageMagick reads the file."""
    listing = subprocess.run(["identify", "-format", "%W %H\n", str(path)], check=True,
                             capture_output=True, text=True, timeout=60).stdout
    return [tuple(int(n) for n in line.split()) for line in listing.splitlines()]


class RecordingKeyTest(WindowTestCase):
    def title(self, run):
        return run.server.xdotool("getwindowname", run.window).strip()

    def test_f12_records_until_pressed_again_or_the_program_ends(self):
        run = self.start()
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        entered, _ = still_cells(run, CURSOR)

        run.key("F12")
        wait_until(lambda: self.title(run) == RECORDING_TITLE, "the recording title", run=run)
        started = wait_until(lambda: STARTED.search(run.messages()), "the start line", run=run)
        wait_for_blinking(run, CURSOR)
        self.assertEqual(still_cells(run, CURSOR)[0], entered, "F12 reached the program")
        run.key("F12")
        ended = wait_until(lambda: ENDED.search(run.messages()), "the end line", run=run)
        self.assertEqual(ended.group(1), started.group(1))
        frames = frames_of(run.folder / started.group(2))
        self.assertGreater(len(frames), 1, "the bar blinks while recording")
        self.assertEqual(set(frames), {(640, 480)})

        # On the help screen, where any key but the window's own ends the program.
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("F12")
        wait_until(lambda: len(STARTED.findall(run.messages())) == 2, "a second start",
                   run=run)
        self.assertTrue(help_shown(run), "F12 ended the help screen")
        run.key("q")
        self.assert_ends_with_status(run, 0)
        second = STARTED.findall(run.messages())[1]
        self.assertIn(f"trelunax: recorded {second[0]}", run.messages())
        self.assertEqual(set(frames_of(run.folder / second[1])), {(640, 480)})
        self.assertEqual(sorted(p.name for p in run.folder.glob("*.gif")),
                         sorted([started.group(2), second[1]]))

    def test_a_recording_is_finished_whatever_ends_the_window(self):
        """The ends that come from outside: the terminal closed, the X server gone, the window
        destroyed by another client. The status each gives stays as it was (0 for the
        hang-up, as for a terminate request; 1 when X ends the program)."""
        ends = {
            "the terminal closed": (lambda run: os.kill(run.program.process.pid, signal.SIGHUP), 0),
            "the display lost": (lambda run: run.server.server.stop(), 1),
            "the window destroyed": (lambda run: run.server.destroy_window(run.window), 1),
        }
        for what, (end, status) in ends.items():
            with self.subTest(what):
                server = XServer()
                self.addCleanup(server.stop)
                run = ProgramRun(server)
                self.addCleanup(run.stop)
                run.wait_for_window()
                run.key("F12")
                started = wait_until(lambda: STARTED.search(run.messages()), "the start line",
                                     run=run)
                end(run)
                self.assertEqual(run.program.process.wait(WAIT_LIMIT_S), status, run.messages())
                self.assertIn(f"trelunax: recorded {started.group(1)}", run.messages())
                self.assertEqual(set(frames_of(run.folder / started.group(2))), {(640, 480)})
                self.assertEqual(sorted(p.name for p in run.folder.iterdir()),
                                 sorted(["fonty", "program-output.txt", started.group(2)]))


if __name__ == "__main__":
    unittest.main()
