#!/usr/bin/env python3
"""The replay's skip to the end: a ten-minute tape of a run as people make it (keys a few
seconds apart, editor mode visited) replayed to its end in the window under Xvfb with
`--at end`, against the headless runner replaying the same tape.

The window's figure is the time from its start to its line saying the keyboard is the
user's, less the same for a tape of a millisecond (the window's opening and first refresh),
the median of five runs each, taken in turn; the headless figure is its whole run's.

Writes one JSON object: "window_skip_s", "window_to_hand_over_s", "window_opening_s",
"headless_s", each a median in seconds, and "runs"; or {"reason": ...}.
"""

import os
import select
import subprocess
import sys
import tempfile
import time

from window_figures import NotMeasured, prepare_run_dir, start_xvfb, stop, write_figures

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e"))
from made_tapes import typical_tape  # noqa: E402

TAPE_S = 600
RUNS = 5
HAND_OVER = b"the keyboard is yours"
LIMIT_S = 30


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def to_hand_over_s(program, run_dir, display, tape):
    """Seconds from the window's start to its line saying the replay has ended."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               XDG_STATE_HOME=os.path.join(run_dir, "state"))
    began = time.monotonic()
    process = subprocess.Popen([program, "--scale", "1", "--replay", tape, "--at", "end"],
                               cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    said = b""
    try:
        while HAND_OVER not in said:
            if time.monotonic() - began > LIMIT_S:
                raise NotMeasured("no hand-over within %d s: %s" % (LIMIT_S, said.decode()))
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(process.stderr.fileno(), 4096)
                if not chunk:
                    raise NotMeasured("the window ended: " + said.decode(errors="replace"))
                said += chunk
        return time.monotonic() - began
    finally:
        process.kill()
        process.wait()


def headless_s(build_dir, run_dir, tape):
    began = time.monotonic()
    done = subprocess.run([os.path.join(build_dir, "trelunax-headless"), tape], cwd=run_dir,
                          capture_output=True, text=True, timeout=120)
    elapsed = time.monotonic() - began
    if done.returncode not in (0, 124):
        raise NotMeasured("headless status %d: %s" % (done.returncode, done.stderr.strip()))
    return elapsed


def measure(figures, build_dir):
    build_dir = os.path.abspath(build_dir)
    program = os.path.join(build_dir, "trelunax")
    if not os.access(program, os.X_OK):
        raise NotMeasured("%s is not built" % program)
    with tempfile.TemporaryDirectory(prefix="trelunax-replay-bench-") as work_dir:
        run_dir = os.path.join(work_dir, "run")
        prepare_run_dir(build_dir, run_dir)
        long_tape = os.path.join(run_dir, "long.tape")
        short_tape = os.path.join(run_dir, "short.tape")
        with open(long_tape, "w") as out:
            out.write(typical_tape(TAPE_S))
        with open(short_tape, "w") as out:
            out.write("tape 1\nstop 0.001\n")
        xvfb, display = start_xvfb(work_dir)
        runs = figures.setdefault("runs", [])
        try:
            for _ in range(RUNS):
                runs.append({"long": to_hand_over_s(program, run_dir, display, long_tape),
                             "short": to_hand_over_s(program, run_dir, display, short_tape),
                             "headless": headless_s(build_dir, run_dir, long_tape)})
        finally:
            stop(xvfb)
    figures["window_to_hand_over_s"] = median(run["long"] for run in runs)
    figures["window_opening_s"] = median(run["short"] for run in runs)
    figures["window_skip_s"] = median(run["long"] - run["short"] for run in runs)
    figures["headless_s"] = median(run["headless"] for run in runs)


if __name__ == "__main__":
    write_figures(__doc__.splitlines()[0], measure)
