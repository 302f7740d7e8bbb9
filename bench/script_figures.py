#!/usr/bin/env python3
"""The long script's figure: the headless run of a million `at` lines, a key every 20 us of
virtual time, against reading the same lines alone (the same script stopped at 0).

Writes one JSON object: each measurement in seconds, or {"reason": ...} when it could not
be taken.
"""

import os
import subprocess
import tempfile
import time

from window_figures import NotMeasured, prepare_run_dir, write_figures

LINES = 1_000_000
KEY_SPACING_S = 20e-6


def script(stop_s):
    return "stop %g\n" % stop_s + "".join(
        "at %.5f key a\n" % (n * KEY_SPACING_S) for n in range(LINES))


def run_seconds(build_dir, run_dir, text):
    path = os.path.join(run_dir, "long.script")
    with open(path, "w") as out:
        out.write(text)
    began = time.monotonic()
    done = subprocess.run([os.path.join(build_dir, "trelunax-headless"), path], cwd=run_dir,
                          capture_output=True, text=True, timeout=600)
    elapsed = time.monotonic() - began
    if done.returncode != 124:
        raise NotMeasured("status %d: %s" % (done.returncode, done.stderr.strip()))
    return elapsed


def measure(figures, build_dir):
    build_dir = os.path.abspath(build_dir)
    with tempfile.TemporaryDirectory(prefix="trelunax-script-bench-") as work_dir:
        run_dir = os.path.join(work_dir, "run")
        prepare_run_dir(build_dir, run_dir)
        for key, stop_s in (("reading_s", 0), ("running_s", LINES * KEY_SPACING_S + 1)):
            try:
                figures[key] = run_seconds(build_dir, run_dir, script(stop_s))
            except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
                figures[key] = {"reason": str(failure)}


if __name__ == "__main__":
    write_figures(__doc__.splitlines()[0], measure)
