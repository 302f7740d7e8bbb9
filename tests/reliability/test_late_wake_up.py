"""A late wake-up: SDL's wake-up message to the window, sent on its second X connection, is
taken by the X server after the window has been destroyed (forced here by a preloaded
library that sends one again then). The X error it brings must not spoil the end: the
program still ends with status 0 through the help screen."""
import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

from program_run import WindowTestCase, wait_until  # noqa: E402
from screen_states import help_shown  # noqa: E402

MARK = "late-wake-up-sent"


class LateWakeUpTest(WindowTestCase):
    def test_an_x_error_as_the_window_ends_leaves_the_status_alone(self):
        run = self.start(extra_env={
            "LD_PRELOAD": os.environ["TRELUNAX_LATE_WAKE_UP"],
            # The preloaded library comes before the sanitizer's runtime in an ASan build.
            "ASAN_OPTIONS": "verify_asan_link_order=0",
            "TRELUNAX_LATE_WAKE_UP_MARK": MARK,  # in the program's own folder
        })
        run.wait_for_window()
        run.key("Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)
        self.assertTrue((run.folder / MARK).exists(),
                        "no wake-up was sent again after the window was destroyed")


if __name__ == "__main__":
    unittest.main()
