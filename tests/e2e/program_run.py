"""One run of the real program in its own working folder on a private X server, and the
waiting that keeps a test from depending on the machine's speed."""
import os
import signal
import tempfile
import time
import unittest
from pathlib import Path

import fixture_font
from picture_view import GROWTH_HEIGHT, PictureView
from watched_process import ProgramFailed, WatchedProcess
from x_display import XServer, tools_missing

# Generous, so that a loaded machine (or the sanitizer build) only makes a test slower.
WAIT_LIMIT_S = float(os.environ.get("TRELUNAX_E2E_WAIT_S", "30"))
POLL_INTERVAL_S = 0.05
# The window's title starts so whatever else it says; the font's message box is another.
WINDOW_NAME = "^TRELUNAX( - |$)"
HERE = Path(__file__).resolve().parent
LEAK_SUPPRESSIONS = HERE / "lsan_suppressions.txt"


def program_path():
    path = os.environ.get("TRELUNAX_PROGRAM")
    if not path:
        raise unittest.SkipTest("TRELUNAX_PROGRAM names no program")
    return path


def wait_until(condition, what, limit_s=WAIT_LIMIT_S, run=None):
    """condition() until it gives something true, which is returned; fails after limit_s,
    or as soon as the run, its X server or its window manager ends when it should not have."""
    deadline = time.monotonic() + limit_s
    last = None
    while True:
        last = condition()
        if last:
            return last
        if run is not None:
            try:
                run.check_running()
            except ProgramFailed as failure:
                raise ProgramFailed(f"while waiting for {what}: {failure}") from None
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {limit_s} s in vain for {what} (last seen: {last!r})")
        time.sleep(POLL_INTERVAL_S)


class ProgramRun:
    # font: the fixture font's bytes by default, others given, or none at all with False;
    # program: another copy of the program; prepare(folder): more in the working folder;
    # working_folder: a folder of that name inside the run's own, to start in instead;
    # output_apart: standard output kept apart from the messages (output()).
    def __init__(self, server, extra_env=None, unset=(), arguments=(), font=None, program=None,
                 prepare=None, working_folder=None, output_apart=False):
        self.server = server
        self.folder_handle = tempfile.TemporaryDirectory(prefix="trelunax-e2e-")
        self.folder = Path(self.folder_handle.name)
        if working_folder:
            self.folder = self.folder / working_folder
            self.folder.mkdir()
        if font is not False:
            fixture_font.write_font(self.folder, font)
        if prepare:
            prepare(self.folder)
        env = server.env() if server else dict(os.environ)
        env.pop("SDL_VIDEODRIVER", None)
        # The runs the window keeps as they go, never among the user's own.
        self.state_handle = tempfile.TemporaryDirectory(prefix="trelunax-e2e-state-")
        self.state_folder = Path(self.state_handle.name)
        env["XDG_STATE_HOME"] = str(self.state_folder)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        # The title's keys in English unless a test asks for another language.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LANG"] = "C.UTF-8"
        env["LSAN_OPTIONS"] = f"suppressions={LEAK_SUPPRESSIONS}:print_suppressions=0"
        env.update(extra_env or {})
        for name in unset:
            env.pop(name, None)
        self.started_at = time.monotonic()
        path = str(program or program_path())
        self.program = WatchedProcess(Path(path).name, [path, *arguments],
                                      messages_path=self.folder / "program-output.txt",
                                      output_apart=output_apart, cwd=self.folder, env=env)
        self.window = None

    # The window ------------------------------------------------------------------------

    def wait_for_window(self):
        """Waits until the window is there and has the keyboard; earlier keys are lost."""
        self.window = wait_until(lambda: self.server.find_window(WINDOW_NAME), "the window",
                                 run=self)
        self.focus()
        return self.window

    def focus(self):
        self.server.xdotool("windowfocus", "--sync", self.window, limit_s=WAIT_LIMIT_S)

    def key(self, *names, delay_ms=None):
        arguments = ["key"] + (["--delay", str(delay_ms)] if delay_ms is not None else [])
        self.server.xdotool(*arguments, *names)

    def title(self):
        return self.server.xdotool("getwindowname", self.window).strip()

    def geometry(self):
        return self.server.window_geometry(self.window)

    def view(self, source_height=GROWTH_HEIGHT):
        return PictureView(self.server.screenshot(), self.geometry(), source_height)

    def close_window(self):
        self.server.ask_to_close(self.window)

    # The process -----------------------------------------------------------------------

    def ended(self):
        return self.program.ended()

    def status(self):
        return self.program.status()

    def check_running(self):
        """Fails at once, with its messages, when the program or its X server ended."""
        self.program.check_running()
        if self.server is not None:
            self.server.check_running()

    def wait_for_exit(self, limit_s=WAIT_LIMIT_S):
        deadline = time.monotonic() + limit_s
        while not self.ended():
            if self.server is not None:
                self.server.check_running()
            if time.monotonic() > deadline:
                raise AssertionError(f"the program did not end within {limit_s} s")
            time.sleep(POLL_INTERVAL_S)
        return self.status()

    def messages(self):
        return self.program.messages()

    def output(self):
        return self.program.output()

    def stop(self):
        self.program.stop(signal.SIGKILL)
        self.folder_handle.cleanup()
        self.state_handle.cleanup()


class WindowTestCase(unittest.TestCase):
    """A fresh X server for every test; runs started with start() are ended afterwards."""

    def setUp(self):
        missing = tools_missing()
        if missing:
            self.fail(f"missing tools: {', '.join(missing)} (scripts/setup.sh installs them)")
        self.server = XServer()
        self.addCleanup(self.server.stop)

    def start(self, **options):
        run = ProgramRun(self.server, **options)
        self.addCleanup(run.stop)
        return run

    def assert_ends_with_status(self, run, expected):
        status = run.wait_for_exit()
        self.assertEqual(status, expected, f"exit status; the program said: {run.messages()!r}")
