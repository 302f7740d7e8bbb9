#!/usr/bin/env python3
"""The recording's figures: bytes of a 10 s recording while the pattern grows at full speed
and on the help screen (headless, so the same bytes every time), and the CPU of the window
growing at delay 0 while F12 records against the same without recording (Xvfb), in
WINDOW_RUNS runs of the window.

Writes one JSON object: each measurement as a number (the window's as "cpu_runs", a list of
{"plain", "recording"} shares of a core), or {"reason": ...} when it could not be taken.
"""

import os
import subprocess
import tempfile
import time

from window_figures import (MEASURE_S, SETTLE_S, NotMeasured, Run, prepare_run_dir,
                            write_figures)

RECORDED_S = 10
# The window shares the machine with whatever else runs: the table takes the median.
WINDOW_RUNS = 5
SCRIPTS = {
    # From the start, growing at full speed.
    "bytes_growing_10s": "at 0 record take.gif\nat %d record stop\nstop %d\n"
                         % (RECORDED_S, RECORDED_S + 1),
    # Esc at once: the help screen, recorded once it is drawn.
    "bytes_help_10s": "at 0 key Esc\nat 1 record take.gif\nat %d record stop\nstop %d\n"
                      % (1 + RECORDED_S, 2 + RECORDED_S),
}


def recorded_bytes(build_dir, run_dir, script):
    take = os.path.join(run_dir, "take.gif")
    if os.path.exists(take):
        os.remove(take)
    done = subprocess.run([os.path.join(build_dir, "trelunax-headless")], input=script,
                          cwd=run_dir, capture_output=True, text=True, timeout=120)
    if not os.path.exists(take):
        raise NotMeasured("no recording (status %d): %s" % (done.returncode, done.stdout))
    return os.path.getsize(take)


def window_cpu(build_dir, run_dir, work_dir, name):
    """CPU share growing at delay 0, without recording and then while recording."""
    run = Run({"argv": [os.path.join(build_dir, "trelunax")], "cwd": run_dir}, work_dir,
              name, {})
    try:
        run.wait_for_window("^TRELUNAX - ")
        time.sleep(SETTLE_S)
        plain = run.measure(MEASURE_S)["cpu"]
        run.keys("F12")
        time.sleep(SETTLE_S)
        recording = run.measure(MEASURE_S)["cpu"]
        run.keys("F12")
        return plain, recording
    finally:
        run.close()


def measure(figures, build_dir):
    with tempfile.TemporaryDirectory(prefix="trelunax-recording-bench-") as work_dir:
        run_dir = os.path.join(work_dir, "run")
        prepare_run_dir(build_dir, run_dir)
        for key, script in SCRIPTS.items():
            try:
                figures[key] = recorded_bytes(build_dir, run_dir, script)
            except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
                figures[key] = {"reason": str(failure)}
        try:
            runs = []
            for number in range(WINDOW_RUNS):
                plain, recording = window_cpu(build_dir, run_dir, work_dir,
                                              "recording-%d" % number)
                runs.append({"plain": plain, "recording": recording})
            figures["cpu_runs"] = runs
        except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
            figures["cpu_runs"] = {"reason": str(failure)}


if __name__ == "__main__":
    write_figures(__doc__.splitlines()[0], measure)
