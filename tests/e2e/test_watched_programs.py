"""The programs a window test relies on: each one that ends or fails makes the test fail at
once with that program's own message, and the window manager needs no font beyond the X
server's built-in ones."""
import os
import stat
import tempfile
import unittest
from pathlib import Path
from unittest import mock

from program_run import WindowTestCase
from watched_process import ProgramFailed
from x_display import root_is_managed

ENDING_AT_ONCE = ["sh", "-c", "echo 'no font to use' >&2; exit 1"]


class WatchedProgramsTest(WindowTestCase):
    def test_the_window_manager_runs_with_the_servers_fonts_alone(self):
        self.server.start_window_manager()
        self.assertTrue(root_is_managed(self.server.display))
        self.server.check_running()

    def test_a_window_manager_that_ends_fails_with_its_message(self):
        with self.assertRaisesRegex(ProgramFailed, r"ended \(status 1\).*no font to use"):
            self.server.start_window_manager(ENDING_AT_ONCE)

    def test_a_program_that_ends_before_its_window_fails_with_its_message(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        program = Path(folder.name) / "ends-at-once"
        program.write_text("#!/bin/sh\necho 'cannot open a window: no way' >&2\nexit 4\n")
        program.chmod(program.stat().st_mode | stat.S_IXUSR)
        with mock.patch.dict(os.environ, {"TRELUNAX_PROGRAM": str(program)}):
            run = self.start()
        with self.assertRaisesRegex(ProgramFailed,
                                    r"waiting for the window: ends-at-once ended \(status 4\)"
                                    r".*cannot open a window: no way"):
            run.wait_for_window()

    def test_an_x_server_that_ended_fails_the_next_wait(self):
        run = self.start()
        self.server.server.process.kill()
        self.server.server.process.wait()
        with self.assertRaisesRegex(ProgramFailed, r"Xvfb ended"):
            run.wait_for_window()

    def test_a_failing_tool_fails_with_its_own_message(self):
        with self.assertRaisesRegex(ProgramFailed, r"xdotool getwindowname 0 failed with status "
                                                   r"\d+; its messages: '.+'"):
            self.server.xdotool("getwindowname", "0")


if __name__ == "__main__":
    unittest.main()
