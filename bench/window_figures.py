#!/usr/bin/env python3
"""The window's figures under Xvfb, each beside a floor program measured in the same run.

For trelunax and for bench/window_floor (a plain SDL 2 program showing the same picture
changes through the same surface path), each state runs in a process of its own on a fresh
Xvfb whose desktop only fits the window at scale 1, five times: growing at delay 0, in editor
mode (the bar blinking at 10 Hz) and on the help screen, and growing at scales 2 and 3 on a
desktop that fits them (the floor drawing its cells that much larger); trelunax also growing
at delay 500, for the pace, and on the help screen with the audio driver SDL picks for itself
(where no sound server runs, ALSA), as on a user's machine, beside the dummy driver of the others.
Over each measuring window it takes the CPU share of the program (all its threads,
/proc/PID/stat) and of the X server, the program's wake-ups (voluntary context switches of
all its threads, /proc/PID/task/*/status) and its peak resident memory (VmHWM).
Keys are typed with xdotool after focusing the window, and trelunax's state is checked in the
stats file it writes when TRELUNAX_STATS_FILE names one (JSON lines with wall_us, passes and
activity). The start to the first frame is taken from Xvfb's frame buffer file.

Writes one JSON object: {"audio_driver", "window_size", "scaled_desktop",
"runs": {subject: {state: [run...]}}, "first_frame_ms", "passes_per_s": {delay: [...]}} where
a run is {"cpu", "x_cpu", "wakeups_per_s", "peak_mib"} or {"reason": ...}, and trelunax's
median CPU shares as "cpu_growing_delay_0" and "cpu_help"; a top-level "reason" stands for all.
"""

import argparse
import json
import mmap
import os
import random
import shutil
import struct
import subprocess
import tempfile
import time

DESKTOP = "800x600x24"  # 640 x 480 fits once, 1280 x 960 does not: the window opens at scale 1
# Growing at larger scales, for trelunax (--scale) and the floor alike, on a desktop they fit.
SCALES = (2, 3)
SCALED_DESKTOP = "2000x1500x24"
AUDIO_DRIVER = "dummy"
RUNS = 5  # a single run of a state was seen 25 % off its neighbours: the median of five holds
SETTLE_S = 1.0
MEASURE_S = 8.0
START_TIMEOUT_S = 10.0
EXIT_TIMEOUT_S = 5.0
KEY_DELAY_MS = 30
SLOWER_PRESSES = 50  # delay count 0 to 500 in steps of 10
OPENING_BLUE = 0x0000AA  # the opening picture's background, colour 1
XWD_HEADER_FIELDS = 25
XWD_COLOUR_BYTES = 12
XWD_LSB_FIRST = 0
BYTES_PER_PIXEL = 4
STATES = ("growing", "editor", "help")
HELP_OWN_AUDIO = "help_own_audio"  # the help screen, the audio driver SDL picks
XVFB_ATTEMPTS = 5
XVFB_DISPLAYS = (200, 900)


class NotMeasured(Exception):
    """A figure that could not be taken, with the reason."""


def scaled_state(scale):
    return "growing_scale_%d" % scale


def scale_of(state):
    """The scale a state's window opens at: 1 but for the scaled growing states."""
    for scale in SCALES:
        if state == scaled_state(scale):
            return scale
    return 1


def start_xvfb(fb_dir, desktop=DESKTOP):
    """A fresh Xvfb on a free display number of its own; returns (process, display). Numbers
    are drawn well above the usual ones: a low one that another server once held was seen to
    be reported free and then refuse connections."""
    for _ in range(XVFB_ATTEMPTS):
        number = random.randrange(*XVFB_DISPLAYS)
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        display = ":%d" % number
        process = subprocess.Popen(
            ["Xvfb", display, "-screen", "0", desktop, "-fbdir", fb_dir, "-br", "-nolisten",
             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + START_TIMEOUT_S
        while process.poll() is None and time.monotonic() < deadline:
            answered = subprocess.run(["xdotool", "getdisplaygeometry"],
                                      env=dict(os.environ, DISPLAY=display),
                                      capture_output=True, timeout=START_TIMEOUT_S)
            if answered.returncode == 0:
                return process, display
            time.sleep(0.05)
        stop(process)
    raise NotMeasured("Xvfb did not start")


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
        header = struct.unpack(">%dI" % XWD_HEADER_FIELDS, self._map[:4 * XWD_HEADER_FIELDS])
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


def task_files(pid, name):
    """The contents of /proc/PID/task/*/NAME for each thread still there."""
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            yield open("/proc/%d/task/%s/%s" % (pid, task, name)).read()
        except FileNotFoundError:
            pass  # a thread that just ended


def cpu_seconds(pid):
    # The time on a processor of all threads, in nanoseconds: schedstat's first field. (The
    # 10 ms clock ticks of /proc/PID/stat cannot tell 0.1 % in a few seconds.)
    return sum(int(text.split()[0]) for text in task_files(pid, "schedstat")) / 1e9


def voluntary_switches(pid):
    total = 0
    for text in task_files(pid, "status"):
        for line in text.splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                total += int(line.split()[1])
    return total


def peak_resident_mib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    raise NotMeasured("no VmHWM in /proc/%d/status" % pid)


def latest_stats(path):
    """The last complete line of trelunax's stats file, or None."""
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        return None
    for line in reversed(lines):
        try:
            return json.loads(line)
        except json.JSONDecodeError:
            continue  # a line being written
    return None


def state_audio_driver(name):
    """The audio driver a run is given: SDL's own choice (None) for the state that asks."""
    return None if name.startswith("trelunax-" + HELP_OWN_AUDIO) else AUDIO_DRIVER


class Run:
    """One program in its own process on its own Xvfb, typed at with focus."""

    def __init__(self, command, work_dir, name, env_extra, desktop=DESKTOP):
        fb_dir = os.path.join(work_dir, name + "-fb")
        os.mkdir(fb_dir)
        self.xvfb, self.display = start_xvfb(fb_dir, desktop)
        self.screen = ScreenWatch(os.path.join(fb_dir, "Xvfb_screen0"))
        self.stats_path = os.path.join(work_dir, name + "-stats")
        # The window keeps each run's tape in the state folder: the bench's own, not the user's.
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER=AUDIO_DRIVER,
                        TRELUNAX_STATS_FILE=self.stats_path,
                        XDG_STATE_HOME=os.path.join(work_dir, name + "-state"), **env_extra)
        if state_audio_driver(name) is None:
            self.env.pop("SDL_AUDIODRIVER")
        self.started_s = time.monotonic()
        self.process = subprocess.Popen(command["argv"], cwd=command["cwd"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.window = None

    def wait_for_window(self, title):
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
            env=self.env, capture_output=True, text=True, timeout=START_TIMEOUT_S)
        if found.returncode != 0 or not found.stdout.split():
            raise NotMeasured("no window %s: %s %s" % (title, found.stderr.strip(),
                                                       self.messages()))
        self.window = found.stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", self.window], env=self.env,
                                  capture_output=True, text=True, timeout=START_TIMEOUT_S)
        for line in geometry.stdout.splitlines():
            if "Geometry:" in line:
                return line.split("Geometry:")[1].strip()
        return "unknown"

    def keys(self, *names):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                       check=True, timeout=START_TIMEOUT_S)
        subprocess.run(["xdotool", "key", "--delay", str(KEY_DELAY_MS), *names], env=self.env,
                       check=True, timeout=START_TIMEOUT_S + len(names))

    def wait_for_activity(self, activity):
        """Until the stats file says the program is at `activity`; True once it does, False
        for a program whose stats name no activity (then only the keys say where it is)."""
        deadline = time.monotonic() + START_TIMEOUT_S
        while time.monotonic() < deadline:
            stats = latest_stats(self.stats_path)
            if stats and "activity" not in stats:
                return False
            if stats and stats.get("activity") == activity:
                return True
            time.sleep(0.05)
        raise NotMeasured("trelunax did not reach %s (stats: %s)"
                          % (activity, latest_stats(self.stats_path)))

    def measure(self, seconds):
        pid, x_pid = self.process.pid, self.xvfb.pid
        before = (time.monotonic(), cpu_seconds(pid), cpu_seconds(x_pid), voluntary_switches(pid),
                  latest_stats(self.stats_path))
        time.sleep(seconds)
        after = (time.monotonic(), cpu_seconds(pid), cpu_seconds(x_pid), voluntary_switches(pid),
                 latest_stats(self.stats_path))
        wall = after[0] - before[0]
        figures = {"cpu": (after[1] - before[1]) / wall, "x_cpu": (after[2] - before[2]) / wall,
                   "wakeups_per_s": (after[3] - before[3]) / wall,
                   "peak_mib": peak_resident_mib(pid)}
        if before[4] and after[4] and after[4]["wall_us"] > before[4]["wall_us"]:
            figures["passes_per_s"] = ((after[4]["passes"] - before[4]["passes"]) * 1e6
                                       / (after[4]["wall_us"] - before[4]["wall_us"]))
        return figures

    def first_frame_ms(self):
        deadline = self.started_s + START_TIMEOUT_S
        while time.monotonic() < deadline:
            if self.screen.shows(OPENING_BLUE):
                return (time.monotonic() - self.started_s) * 1000
            if self.process.poll() is not None:
                raise NotMeasured("the program ended at start: " + self.messages())
            time.sleep(0.0005)
        raise NotMeasured("no first picture within %.0f s" % START_TIMEOUT_S)

    def messages(self):
        if self.process.poll() is None:
            return "(still running)"
        return self.process.stderr.read().decode(errors="replace").strip()

    def close(self):
        stop(self.process)
        stop(self.xvfb)


def run_trelunax(program, run_dir, work_dir, name, state, figures):
    scale = scale_of(state)
    if scale == 1:
        run = Run({"argv": [program], "cwd": run_dir}, work_dir, name, {})
    else:
        run = Run({"argv": [program, "--scale", str(scale)], "cwd": run_dir}, work_dir, name, {},
                  SCALED_DESKTOP)
    try:
        first_frame = run.first_frame_ms()
        size = run.wait_for_window("^TRELUNAX - ")
        if scale == 1:
            figures.setdefault("window_size", size)
        if state == "growing":
            figures.setdefault("first_frame_ms", []).append(first_frame)
        elif state == "growing_500":
            run.keys(*["minus"] * SLOWER_PRESSES)
        checked = True
        if state == "editor":
            run.keys("Return")
            checked = run.wait_for_activity("editor")
        elif state in ("help", HELP_OWN_AUDIO):
            run.keys("Escape")
            checked = run.wait_for_activity("help")
        time.sleep(SETTLE_S)
        figures_of_run = run.measure(MEASURE_S)
        figures_of_run["state_checked"] = checked
        return figures_of_run
    finally:
        run.close()


def run_floor(floor, work_dir, name, state):
    scale = scale_of(state)
    if scale == 1:
        run = Run({"argv": [floor, state], "cwd": work_dir}, work_dir, name, {})
    else:
        run = Run({"argv": [floor, "growing", str(scale)], "cwd": work_dir}, work_dir, name, {},
                  SCALED_DESKTOP)
    try:
        run.wait_for_window("^FLOOR$")
        time.sleep(SETTLE_S)
        return run.measure(MEASURE_S)
    finally:
        run.close()


def prepare_run_dir(build_dir, run_dir):
    """A working folder with the font the program needs, made by the project's font maker."""
    os.makedirs(run_dir)
    maker = os.path.join(build_dir, "trelunax-mkfont")
    if not os.access(maker, os.X_OK):
        raise NotMeasured("%s is not built" % maker)
    made = subprocess.run([maker], cwd=run_dir, capture_output=True, text=True)
    if made.returncode != 0:
        raise NotMeasured("trelunax-mkfont failed: " + made.stderr.strip())


def attempt(runs, key, measure):
    """One run of a state, measure(name_suffix); once more if it fails (an X server that went
    away, a window that did not come), with both reasons kept when the second fails too."""
    reasons = []
    for suffix in ("", "-again"):
        try:
            runs.setdefault(key, []).append(measure(suffix))
            return
        except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
            reasons.append(str(failure))
    runs.setdefault(key, []).append({"reason": "; then ".join(reasons)})


def measure(figures, build_dir):
    build_dir = os.path.abspath(build_dir)
    program = os.path.join(build_dir, "trelunax")
    floor = os.path.join(build_dir, "window_floor")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise NotMeasured("%s is not installed" % tool)
    for binary in (program, floor):
        if not os.access(binary, os.X_OK):
            raise NotMeasured("%s is not built" % binary)
    figures["audio_driver"] = AUDIO_DRIVER
    figures["scaled_desktop"] = SCALED_DESKTOP
    with tempfile.TemporaryDirectory(prefix="trelunax-window-bench-") as work_dir:
        run_dir = os.path.join(work_dir, "run")
        prepare_run_dir(build_dir, run_dir)
        runs = figures.setdefault("runs", {"trelunax": {}, "floor": {}})
        # The two subjects in turn, so that both see the same load on the machine.
        for number in range(RUNS):
            scaled = tuple(scaled_state(scale) for scale in SCALES)
            for state in STATES + scaled + ("growing_500", HELP_OWN_AUDIO):
                name = "trelunax-%s-%d" % (state, number)
                attempt(runs["trelunax"], state, lambda suffix: run_trelunax(
                    program, run_dir, work_dir, name + suffix, state, figures))
            for state in STATES + scaled:
                name = "floor-%s-%d" % (state, number)
                attempt(runs["floor"], state,
                        lambda suffix: run_floor(floor, work_dir, name + suffix, state))
    # The medians the page's figures are compared with.
    for state, key in (("growing", "cpu_growing_delay_0"), ("help", "cpu_help")):
        shares = sorted(run["cpu"] for run in runs["trelunax"].get(state, []) if "cpu" in run)
        if shares:
            figures[key] = shares[len(shares) // 2]


def write_figures(description, measure):
    """The command line of a figures script: measures into --out as JSON, with the reason for
    every figure not taken when the measuring cannot go on."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    figures = {}
    try:
        measure(figures, arguments.build_dir)
    except (NotMeasured, subprocess.SubprocessError, OSError) as failure:
        figures["reason"] = str(failure)
    with open(arguments.out, "w") as out:
        json.dump(figures, out, indent=2)


def main():
    write_figures(__doc__.splitlines()[0], measure)


if __name__ == "__main__":
    main()
