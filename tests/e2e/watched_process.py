"""The programs a window test starts, watched: a tool that fails, or a program that has ended
when it should run, fails the test at once with that program's own messages, rather than a
wait timing out on a picture that can no longer come."""
import ctypes
import signal
import subprocess
import tempfile

COMMAND_LIMIT_S = 30
STOP_LIMIT_S = 10
PR_SET_PDEATHSIG = 1


class ProgramFailed(AssertionError):
    """A program the test relies on failed or ended; the message says which and why."""


def end_with_the_test():
    """Makes a child end when the test that started it is killed (a ctest timeout)."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _text(output):
    return (output or b"").decode(errors="replace").strip()


def run_tool(arguments, env=None, limit_s=COMMAND_LIMIT_S, accepted_statuses=(0,)):
    """Runs a command to its end; returns (status, standard output). A status not accepted,
    a command that cannot start or does not end in time fails with the command's messages."""
    command = " ".join(arguments)
    try:
        done = subprocess.run(list(arguments), env=env, capture_output=True, timeout=limit_s,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired as expired:
        raise ProgramFailed(f"{command} did not end within {limit_s} s; "
                            f"its messages: {_text(expired.stderr)!r}") from None
    except OSError as failure:
        raise ProgramFailed(f"{command} could not start: {failure}") from None
    if done.returncode not in accepted_statuses:
        raise ProgramFailed(f"{command} failed with status {done.returncode}; "
                            f"its messages: {_text(done.stderr)!r}")
    return done.returncode, done.stdout


class WatchedProcess:
    """A program running beside the test, its standard output and error kept in a file."""

    # output_apart: standard output kept in a file of its own (output()), away from the
    # messages on standard error.
    def __init__(self, name, arguments, messages_path=None, output_apart=False,
                 **popen_options):
        self.name = name
        if messages_path is None:
            self.messages_file = tempfile.TemporaryFile()
        else:
            self.messages_file = open(messages_path, "w+b")
        self.output_file = tempfile.TemporaryFile() if output_apart else None
        try:
            self.process = subprocess.Popen(
                list(arguments), stdout=self.output_file or self.messages_file,
                stderr=self.messages_file if output_apart else subprocess.STDOUT,
                stdin=subprocess.DEVNULL, preexec_fn=end_with_the_test, **popen_options)
        except OSError as failure:
            self.close_files()
            raise ProgramFailed(f"{name} could not start: {failure}") from None

    def status(self):
        return self.process.poll()

    def ended(self):
        return self.status() is not None

    def messages(self):
        return _read_whole(self.messages_file)

    def output(self):
        return _read_whole(self.output_file)

    def close_files(self):
        self.messages_file.close()
        if self.output_file:
            self.output_file.close()

    def check_running(self):
        if self.ended():
            raise ProgramFailed(f"{self.name} ended (status {self.status()}); "
                                f"its messages: {self.messages().strip()!r}")

    def stop(self, stop_signal=signal.SIGTERM):
        if not self.ended():
            self.process.send_signal(stop_signal)
            try:
                self.process.wait(STOP_LIMIT_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.close_files()


def _read_whole(file):
    file.flush()
    file.seek(0)
    return file.read().decode(errors="replace")
