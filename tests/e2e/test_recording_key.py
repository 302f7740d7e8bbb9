"""F12 records the screen as an animated GIF named after the local time, shows it in the
title, prints where it goes and where it went, reaches the program as no key, and a
recording still running when the program ends is finished."""
import re
import subprocess
import unittest

from program_run import WindowTestCase, wait_until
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


if __name__ == "__main__":
    unittest.main()
