#!/usr/bin/env python3
"""The window host's figures under Xvfb: start to first frame, CPU while growing, in editor
mode and on the help screen, passes per wall-clock second at delay 0 and 500, peak memory.

Runs build/.../trelunax on a private Xvfb whose desktop only fits the window at scale 1,
types keys with xdotool, reads CPU time from /proc/<pid>/stat, peak memory from VmHWM, and
watches Xvfb's own frame buffer file for the first frame. Pass counts come from the file the
window host writes when TRELUNAX_STATS_FILE names one (JSON lines with wall_us and passes);
without it those figures are reported as not measured, with the reason.

Writes one JSON object: each measurement as a number, or {"reason": ...} when it could not
be taken; a top-level "reason" stands for every figure missing from it.
"""

import argparse
import json
import mmap
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time

DESKTOP = "800x600x24"  # 640 x 480 fits once, 1280 x 960 does not: the window opens at scale 1
SETTLE_S = 1.0
MEASURE_S = 10.0
START_TIMEOUT_S = 10.0
EXIT_TIMEOUT_S = 5.0
KEY_DELAY_MS = 30
SLOWER_PRESSES = 50  # delay count 0 to 500 in steps of 10
OPENING_BLUE = 0x0000AA  # the opening picture's background, colour 1
CLOCK_TICKS_PER_S = os.sysconf("SC_CLK_TCK")
XWD_HEADER_FIELDS = 25
XWD_COLOUR_BYTES = 12
XWD_LSB_FIRST = 0
BYTES_PER_PIXEL = 4


class NotMeasured(Exception):
    """A figure that could not be taken, with the reason."""


def start_xvfb(fb_dir):
    """A fresh Xvfb on a display number it picks itself; returns (process, display)."""
    read_fd, write_fd = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", DESKTOP, "-fbdir", fb_dir,
         "-br", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        ready, _, _ = select.select([read_fd], [], [], START_TIMEOUT_S)
        number = os.read(read_fd, 32).decode().strip() if ready else ""
    finally:
        os.close(read_fd)
    if not number:
        stop(process)
        raise NotMeasured("Xvfb did not start")
    return process, ":" + number


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=EXIT_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class ScreenWatch:
    """Xvfb's frame buffer, an XWD file it keeps mapped: tells when a colour first shows."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self._map = mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)
        header = struct.unpack(">%dI" % XWD_HEADER_FIELDS,
                               self._map[:4 * XWD_HEADER_FIELDS])
        header_size, byte_order, colours = header[0], header[7], header[19]
        self._pixels_at = header_size + colours * XWD_COLOUR_BYTES
        self._order = "<" if byte_order == XWD_LSB_FIRST else ">"

    def shows(self, rgb):
        # The colour's three bytes at a pixel's place, whatever the fourth (padding) byte.
        if self._order == "<":
            pattern, lead = struct.pack("<I", rgb)[:3], 0
        else:
            pattern, lead = struct.pack(">I", rgb)[1:], 1
        at = self._map.find(pattern, self._pixels_at + lead)
        while at >= 0:
            if (at - lead - self._pixels_at) % BYTES_PER_PIXEL == 0:
                return True
            at = self._map.find(pattern, at + 1)
        return False


def cpu_seconds(pid):
    # Fields after the command name: state is the first, utime the 12th, stime the 13th.
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS_PER_S


def peak_resident_mib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    raise NotMeasured("no VmHWM in /proc/%d/status" % pid)


class StatsFile:
    """The pass counts the window host writes, one JSON object a line."""

    def __init__(self, path):
        self.path = path

    def latest(self):
        try:
            lines = open(self.path).read().splitlines()
        except FileNotFoundError:
            return None
        for line in reversed(lines):
            try:
                sample = json.loads(line)
            except json.JSONDecodeError:
                continue  # a line being written
            if "wall_us" in sample and "passes" in sample:
                return sample
        return None


class WindowRun:
    """One trelunax in the window, driven by keys."""

    def __init__(self, program, display, run_dir, stats_path, extra_env):
        self.display = display
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   TRELUNAX_STATS_FILE=stats_path, **extra_env)
        self.env = env
        self.started_s = time.monotonic()
        self.process = subprocess.Popen([program], cwd=run_dir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.stats = StatsFile(stats_path)

    def wait_for_window(self):
        """The window's size, as "640x480", once it is there."""
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--name", "TRELUNAX", "getwindowgeometry"],
            env=self.env, capture_output=True, text=True, check=True, timeout=START_TIMEOUT_S)
        for line in found.stdout.splitlines():
            if "Geometry:" in line:
                return line.split("Geometry:")[1].strip()
        return "unknown"

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", str(KEY_DELAY_MS), *names], env=self.env,
                       check=True, timeout=START_TIMEOUT_S + len(names))

    def core_share(self, seconds):
        """CPU time over wall time in the next `seconds`, and the pass rate if reported."""
        cpu_before, wall_before = cpu_seconds(self.process.pid), time.monotonic()
        stats_before = self.stats.latest()
        time.sleep(seconds)
        cpu_after, wall_after = cpu_seconds(self.process.pid), time.monotonic()
        stats_after = self.stats.latest()
        share = (cpu_after - cpu_before) / (wall_after - wall_before)
        return share, pass_rate(stats_before, stats_after)

    def finish(self):
        try:
            status = self.process.wait(timeout=EXIT_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            stop(self.process)
            raise NotMeasured("trelunax did not end after the key on the help screen")
        if status != 0:
            raise NotMeasured("trelunax ended with status %d: %s"
                              % (status, self.process.stderr.read().decode().strip()))


def pass_rate(before, after):
    if before is None or after is None:
        return {"reason": "the window host reports no pass count "
                          "(it writes none to TRELUNAX_STATS_FILE)"}
    elapsed_us = after["wall_us"] - before["wall_us"]
    if elapsed_us <= 0:
        return {"reason": "the window host's pass count did not advance"}
    return (after["passes"] - before["passes"]) * 1e6 / elapsed_us


def wait_for_first_frame(run, screen):
    deadline = run.started_s + START_TIMEOUT_S
    while time.monotonic() < deadline:
        if screen.shows(OPENING_BLUE):
            return (time.monotonic() - run.started_s) * 1000
        if run.process.poll() is not None:
            raise NotMeasured("trelunax ended at start: "
                              + run.process.stderr.read().decode().strip())
        time.sleep(0.0005)
    raise NotMeasured("no opening picture within %.0f s" % START_TIMEOUT_S)


def full_session(figures, program, run_dir, work_dir):
    """Start, grow at delay 0, grow at delay 500, editor mode, help screen, end; each figure
    goes into `figures` as soon as it is taken."""
    fb_dir = os.path.join(work_dir, "fb")
    os.mkdir(fb_dir)
    xvfb, display = start_xvfb(fb_dir)
    try:
        screen = ScreenWatch(os.path.join(fb_dir, "Xvfb_screen0"))
        run = WindowRun(program, display, run_dir, os.path.join(work_dir, "stats"), {})
        try:
            figures["first_frame_ms"] = wait_for_first_frame(run, screen)
            figures["window_size"] = run.wait_for_window()
            time.sleep(SETTLE_S)
            cpu, rate = run.core_share(MEASURE_S)
            figures["cpu_growing_delay_0"] = cpu
            figures["passes_per_s_delay_0"] = rate
            run.keys(*["minus"] * SLOWER_PRESSES)
            time.sleep(SETTLE_S)
            cpu, rate = run.core_share(MEASURE_S)
            figures["cpu_growing_delay_500"] = cpu
            figures["passes_per_s_delay_500"] = rate
            run.keys("Return")
            time.sleep(SETTLE_S)
            figures["cpu_editor"], _ = run.core_share(MEASURE_S)
            run.keys("Escape", "Escape")  # out of editor mode, then to the help screen
            time.sleep(SETTLE_S)
            figures["cpu_help"], _ = run.core_share(MEASURE_S)
            figures["peak_rss_mib"] = peak_resident_mib(run.process.pid)
            run.keys("space")
            run.finish()
        finally:
            stop(run.process)
    finally:
        stop(xvfb)


def accelerated_comparison(program, run_dir, work_dir):
    """CPU and memory while growing when SDL presents through its accelerated renderer."""
    fb_dir = os.path.join(work_dir, "fb-accelerated")
    os.mkdir(fb_dir)
    xvfb, display = start_xvfb(fb_dir)
    try:
        run = WindowRun(program, display, run_dir, os.path.join(work_dir, "stats-accelerated"),
                        {"SDL_FRAMEBUFFER_ACCELERATION": "1"})
        try:
            run.wait_for_window()
            time.sleep(SETTLE_S)
            cpu, _ = run.core_share(MEASURE_S)
            return {"cpu_growing_delay_0": cpu,
                    "peak_rss_mib": peak_resident_mib(run.process.pid)}
        finally:
            stop(run.process)
    finally:
        stop(xvfb)


def prepare_run_dir(build_dir, run_dir):
    """A working folder with the font the program needs, made by the project's font maker."""
    os.makedirs(run_dir)
    maker = os.path.join(build_dir, "trelunax-mkfont")
    if not os.access(maker, os.X_OK):
        raise NotMeasured("%s is not built" % maker)
    made = subprocess.run([maker], cwd=run_dir, capture_output=True, text=True)
    if made.returncode != 0:
        raise NotMeasured("trelunax-mkfont failed: " + made.stderr.strip())


def measure(figures, build_dir):
    program = os.path.join(build_dir, "trelunax")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise NotMeasured("%s is not installed" % tool)
    if not os.access(program, os.X_OK):
        raise NotMeasured("%s is not built" % program)
    with tempfile.TemporaryDirectory(prefix="trelunax-window-bench-") as work_dir:
        run_dir = os.path.join(work_dir, "run")
        prepare_run_dir(build_dir, run_dir)
        full_session(figures, program, run_dir, work_dir)
        try:
            figures["accelerated"] = accelerated_comparison(program, run_dir, work_dir)
        except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
            figures["accelerated"] = {"reason": str(failure)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    figures = {}
    try:
        measure(figures, arguments.build_dir)
    except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
        figures["reason"] = str(failure)  # for every figure not taken
    with open(arguments.out, "w") as out:
        json.dump(figures, out, indent=2)


if __name__ == "__main__":
    main()
