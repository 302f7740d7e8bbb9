#!/usr/bin/env python3
"""The recording's figures: bytes of a 10 s recording while the pattern grows at full speed
and on the help screen (headless, so the same bytes every time), and the CPU of the window
growing at delay 0 while F12 records against the same without recording (Xvfb), in
WINDOW_RUNS runs of the window, each beside giflib's own cost of encoding the frames that run
recorded (bench/gif_encode_floor, in the same run).

Writes one JSON object: each measurement as a number (the window's as "cpu_runs", a list of
{"plain", "recording", "giflib"} shares of a core, giflib's the least time of its encodings
over the time the frames span), or {"reason": ...} when it could not be taken.
"""

import glob
import json
import os
import subprocess
import tempfile
import time

from window_figures import (MEASURE_S, SETTLE_S, NotMeasured, Run, prepare_run_dir,
                            write_figures)

RECORDED_S = 10
FINISHED_LIMIT_S = 10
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


def finished_recording(run_dir):
    """The GIF F12 finished in the folder, once it is there under its own name."""
    deadline = time.monotonic() + FINISHED_LIMIT_S
    while time.monotonic() < deadline:
        made = glob.glob(os.path.join(run_dir, "trelunax-*.gif"))
        if made:
            return made[0]
        time.sleep(0.05)
    raise NotMeasured("F12 finished no recording within %d s" % FINISHED_LIMIT_S)


def giflib_share(build_dir, recording):
    """giflib's own processor time encoding the recording's frames, over the time they span."""
    done = subprocess.run([os.path.join(build_dir, "gif_encode_floor"), recording],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise NotMeasured("gif_encode_floor: " + done.stderr.strip())
    figures = json.loads(done.stdout)
    return figures["encode_cpu_s"] / figures["recorded_s"]


def window_cpu(build_dir, run_dir, work_dir, name):
    """CPU share growing at delay 0, without recording and then while recording, and giflib's
    share encoding the frames that recording holds."""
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
        made = finished_recording(run_dir)
    finally:
        run.close()
    try:
        return plain, recording, giflib_share(build_dir, made)
    finally:
        os.remove(made)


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
                plain, recording, giflib = window_cpu(build_dir, run_dir, work_dir,
                                                      "recording-%d" % number)
                runs.append({"plain": plain, "recording": recording, "giflib": giflib})
            figures["cpu_runs"] = runs
        except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
            figures["cpu_runs"] = {"reason": str(failure)}


if __name__ == "__main__":
    write_figures(__doc__.splitlines()[0], measure)
