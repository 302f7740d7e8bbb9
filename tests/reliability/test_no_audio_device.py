"""No audio device: with SDL's audio driver set to one that does not exist, the real program
still opens its window, takes "+" at the fastest speed (tones with nowhere to sound, told once
on standard error), blinks the cursor in editor mode, and ends with status 0 through the help
screen."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

from program_run import WindowTestCase, wait_until  # noqa: E402
from screen_states import help_shown, wait_for_blinking  # noqa: E402

CURSOR = (30, 40)


class NoAudioDeviceTest(WindowTestCase):
    def test_runs_without_sound_and_ends_through_the_help_screen(self):
        run = self.start(extra_env={"SDL_AUDIODRIVER": "nonexistent"})
        run.wait_for_window()
        run.key("plus")  # the delay starts at 0, the fastest: the tone
        wait_until(lambda: "no audio device" in run.messages(), "a line about the sound",
                   run=run)
        run.key("plus")  # another tone, and no second line
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)
        lines = run.messages().splitlines()
        self.assertEqual(len(lines), 1, run.messages())
        self.assertTrue(lines[0].startswith("trelunax: no audio device ("), lines[0])
        self.assertTrue(lines[0].endswith("): the tones are silent"), lines[0])


if __name__ == "__main__":
    unittest.main()
