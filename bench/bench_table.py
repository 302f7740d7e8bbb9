#!/usr/bin/env python3
"""Turns the benchmark results of one run into the figures against their goals: prints one
table and writes it as a JSON list of objects with the keys figure, value, reference, goal
and met (a figure that could not be measured has value null, met false and a reason; a figure
kept for information only has goal "information" and met null)."""

import argparse
import json
import os
import platform
import statistics
import time

FRAME_BYTES = 640 * 480 * 4
# The pace model: a key read costs 0.4 ms of machine time, a delay repetition 15 us.
KEY_READ_US = 400
DELAY_REPETITION_US = 15


def pace_model_per_s(delay_count):
    return 1e6 / (KEY_READ_US + DELAY_REPETITION_US * delay_count)


class MicroResults:
    """Median time per iteration of each Google Benchmark, in ns, from their JSON files."""

    def __init__(self, folder):
        self.times_ns = {}
        self.missing = {}
        for binary in ("bench_main_loop", "bench_draw_glyphs", "bench_frame_pixels"):
            path = os.path.join(folder, binary + ".json")
            if not os.path.exists(path):
                self.missing[binary] = "%s was not built or did not run" % binary
                continue
            samples = {}
            for run in json.load(open(path))["benchmarks"]:
                if run.get("run_type", "iteration") != "iteration":
                    continue
                samples.setdefault(run["run_name"], []).append(
                    run["cpu_time"] * unit_ns(run["time_unit"]))
            for name, values in samples.items():
                self.times_ns[name] = statistics.median(values)

    def ratio_row(self, binary, figure, measured, reference, describe):
        """A figure for information: no goal."""
        if binary in self.missing:
            return not_measured(figure, describe(None), INFORMATION, self.missing[binary])
        value = self.times_ns[measured] / self.times_ns[reference]
        return row(figure, value, describe(self.times_ns), INFORMATION, None)


def unit_ns(unit):
    return {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


# How a value is shown in the table; kept out of the JSON.
UNIT = "_unit"
INFORMATION = "information"


def row(figure, value, reference, goal, met, unit="ratio"):
    return {"figure": figure, "value": value, "reference": reference, "goal": goal,
            "met": None if met is None else bool(met), UNIT: unit}


def not_measured(figure, reference, goal, reason):
    entry = row(figure, None, reference, goal, False)
    entry["reason"] = reason
    return entry


def micro_rows(micro):
    return [
        micro.ratio_row(
            "bench_main_loop", "one pass of the main loop, delay 0, pacing off",
            "main_loop_pass", "plain_random_cell_stores",
            lambda t: "plain loop: the same 2 random numbers, 32 byte stores"
            + ("" if t is None else " (%.1f ns; a pass %.1f ns)"
               % (t["plain_random_cell_stores"], t["main_loop_pass"]))),
        micro.ratio_row(
            "bench_draw_glyphs", "draw_glyphs of one character",
            "draw_glyphs_one_character", "plain_glyph_stores",
            lambda t: "32 plain byte stores of its glyph rows"
            + ("" if t is None else " (%.1f ns; draw_glyphs %.1f ns)"
               % (t["plain_glyph_stores"], t["draw_glyphs_one_character"]))),
        micro.ratio_row(
            "bench_frame_pixels",
            "frame buffer to window pixels, full frame (window surface of scale 1)",
            "window_pixels_full_frame", "memcpy_frame_bytes",
            lambda t: "memcpy of %d bytes" % FRAME_BYTES
            + ("" if t is None else " (%.1f us; the frame %.1f us)"
               % (t["memcpy_frame_bytes"] / 1e3, t["window_pixels_full_frame"] / 1e3))),
        micro.ratio_row(
            "bench_frame_pixels", "frame buffer to window pixels, one new cell",
            "window_pixels_one_new_cell", "window_pixels_full_frame",
            lambda t: "the full frame"
            + ("" if t is None else " (%.1f us; one cell %.2f us)"
               % (t["window_pixels_full_frame"] / 1e3, t["window_pixels_one_new_cell"] / 1e3))),
    ]


# The usual way of running such a program, measured once (a DOS emulator at its default
# settings under the same Xvfb): a fixed reference line, not measured here.
EMULATOR_REFERENCE = (
    "a DOS emulator at its defaults: 11.2 % of a core growing, 10.5 % waiting, 74 MiB")
STATE_NAMES = {"growing": "growing at delay 0", "editor": "in editor mode (bar at 10 Hz)",
               "help": "on the help screen"}


def median_range(runs, key):
    """(median, low, high) of a figure over the runs that have it; None when none has."""
    values = [run[key] for run in runs if key in run]
    if not values:
        return None
    return statistics.median(values), min(values), max(values)


def reason_of(runs, general):
    for run in runs:
        if "reason" in run:
            return run["reason"]
    return general


def spread(figure, scale=1.0, fmt="%.2f"):
    median, low, high = figure
    return (fmt + " (" + fmt + " to " + fmt + ")") % (median * scale, low * scale, high * scale)


def window_rows(window):
    general = window.get("reason", "not measured")
    runs = window.get("runs", {})
    ours, floor = runs.get("trelunax", {}), runs.get("floor", {})
    audio = window.get("audio_driver", "?")
    where = "Xvfb, window %s, audio %s, median of %d runs (range)" % (
        window.get("window_size", "?"), audio, max((len(v) for v in ours.values()), default=0))
    rows = []

    def ratio_row(figure, state, key, goal_text, limit, scale, fmt, unit_name):
        mine, base = median_range(ours.get(state, []), key), median_range(floor.get(state, []), key)
        if mine is None or base is None:
            reason = reason_of(ours.get(state, []) + floor.get(state, []), general)
            rows.append(not_measured(figure, "the floor program", goal_text, reason))
            return
        reference = "floor %s; trelunax %s %s" % (
            spread(base, scale, fmt), spread(mine, scale, fmt), unit_name)
        if base[0] <= 0:
            rows.append(not_measured(figure, reference, goal_text, "the floor's figure is 0"))
            return
        value = mine[0] / base[0]
        rows.append(row(figure, value, reference, goal_text, value <= limit))

    ratio_row("CPU of trelunax %s at scale 1, to the floor's (%s)"
              % (STATE_NAMES["growing"], where), "growing", "cpu", "<= 1.2x", 1.2, 100, "%.2f",
              "% of a core")
    for scale in (2, 3):
        ratio_row("CPU of trelunax %s at scale %d, to the floor's at that scale (desktop %s)"
                  % (STATE_NAMES["growing"], scale, window.get("scaled_desktop", "?")),
                  "growing_scale_%d" % scale, "cpu", "<= 1.2x", 1.2, 100, "%.2f", "% of a core")
    ratio_row("CPU of trelunax %s, to the floor's" % STATE_NAMES["editor"], "editor", "cpu",
              "<= 1.5x", 1.5, 100, "%.2f", "% of a core")
    for state in ("growing", "editor"):
        ratio_row("wake-ups of trelunax %s, to the floor's" % STATE_NAMES[state], state,
                  "wakeups_per_s", "<= 1.5x", 1.5, 1, "%.1f", "a second")
    help_runs = ours.get("help", [])
    for key, figure, unit_name, limit in (
            ("wakeups_per_s", "wake-ups a second of trelunax on the help screen (no events)",
             "a second", 0.5),
            ("cpu", "CPU of trelunax on the help screen, % of a core", "% of a core", 0.0005)):
        mine = median_range(help_runs, key)
        if mine is None:
            rows.append(not_measured(figure, "0", "0", reason_of(help_runs, general)))
            continue
        scale = 100 if key == "cpu" else 1
        base = median_range(floor.get("help", []), key)
        reference = "floor %s" % (spread(base, scale, "%.2f") if base else "n/a")
        entry = row(figure, mine[0] * scale, reference + "; range " + spread(mine, scale, "%.2f"),
                    "0", mine[0] <= limit, "plain")
        rows.append(entry)
    # As a user's machine runs it: SDL's own pick of audio driver (ALSA where no sound server
    # runs), whose threads must not wake the help screen either.
    own_audio_runs = ours.get("help_own_audio", [])
    figure = ("wake-ups a second of trelunax on the help screen, the audio driver SDL picks "
              "(no events)")
    mine = median_range(own_audio_runs, "wakeups_per_s")
    if mine is None:
        rows.append(not_measured(figure, "0", "0", reason_of(own_audio_runs, general)))
    else:
        rows.append(row(figure, mine[0], "range " + spread(mine, 1, "%.2f"), "0",
                        mine[0] <= 0.5, "plain"))
    ratio_row("peak resident memory of trelunax growing, to the floor's", "growing", "peak_mib",
              "<= 1.3x", 1.3, 1, "%.1f", "MiB")
    for state, delay in (("growing", 0), ("growing_500", 500)):
        figure = "passes per wall-clock second in the window, delay %d" % delay
        model = pace_model_per_s(delay)
        rate = median_range(ours.get(state, []), "passes_per_s")
        reference = "the pace model, %.1f a second" % model
        if rate is None:
            rows.append(not_measured(figure, reference, "within 1 %",
                                     reason_of(ours.get(state, []), general)))
            continue
        ratio = rate[0] / model
        rows.append(row(figure, ratio, reference + " (measured %s)" % spread(rate, 1, "%.1f"),
                        "within 1 %", abs(ratio - 1) <= 0.01))
    first = window.get("first_frame_ms")
    figure = "start to first frame shown, ms (the opening picture on Xvfb)"
    if not first:
        rows.append(not_measured(figure, "-", "< 100 ms", general))
    else:
        median = statistics.median(first)
        rows.append(row(figure, median, "range %.0f to %.0f ms" % (min(first), max(first)),
                        "< 100 ms", median < 100, "ms"))
    return rows


def x_server_lines(window):
    """The X server's CPU beside the program's, for each state: information."""
    lines = []
    for subject, states in window.get("runs", {}).items():
        for state, runs in states.items():
            x_cpu = median_range(runs, "x_cpu")
            cpu = median_range(runs, "cpu")
            if x_cpu and cpu:
                lines.append("  %s %s: program %s, X server %s %% of a core"
                             % (subject, state, spread(cpu, 100), spread(x_cpu, 100)))
    return lines


def size_row(size, figure, plain_what, reason):
    """A page's bytes gzip-compressed against the goal, its plain bytes beside them."""
    if size is None:
        return not_measured(figure, "-", "< 150 KB", reason)
    return row(figure, size["compressed"] / 1000,
               "%s: %.1f KB" % (plain_what, size["plain"] / 1000), "< 150 KB",
               size["compressed"] < 150_000, "KB")


def first_picture_row(first_ms, figure, reason):
    if first_ms is None:
        return not_measured(figure, "-", "< 200 ms", reason)
    return row(figure, first_ms, "-", "< 200 ms", first_ms < 200, "ms")


def page_rows(page, window):
    general_reason = page.get("reason", "not measured")
    rows = []
    rows.append(size_row(page.get("page_bytes"),
                         "bytes of the page a visit loads (all but the icons for installing it), "
                         "each file gzip-compressed (KB)", "all files as served", general_reason))
    rows.append(first_picture_row(page.get("first_picture_ms"),
                                  "page load to first picture, ms (median of 7 loads from "
                                  "127.0.0.1)", general_reason))
    # No canvas page can draw the same changes for twice the window's cost (a floor page's
    # renderer costs about 8 times it): the whole browser against floor pages is the goal, and
    # this is for information.
    for key, what in (("cpu_growing_delay_0", "growing at delay 0"),
                      ("cpu_help", "on the help screen")):
        figure = "CPU of the page's renderer process %s (headless Chromium, 10 s)" % what
        share, window_share = page.get(key), window.get(key)
        if not isinstance(share, float):
            rows.append(not_measured(figure, "the window's", INFORMATION, general_reason))
        else:
            reference = ("the window's: %.1f %%" % (100 * window_share)
                         if isinstance(window_share, float) else "the window's: not measured")
            rows.append(row(figure, share, reference, INFORMATION, None, "share"))
    return rows + page_floor_rows(page)


def page_floor_rows(page):
    """The page in one file, and the whole browser's CPU against the floor pages."""
    general_reason = page.get("reason", "not measured")
    rows = []
    rows.append(size_row(page.get("one_file_bytes"),
                         "bytes of the page in one file, gzip-compressed (KB)", "as it is",
                         general_reason))
    rows.append(first_picture_row(page.get("one_file_first_picture_ms"),
                                  "the page in one file from disk (file://) to first picture, ms "
                                  "(median of 7 loads)", general_reason))
    for state, shown, floor, what, limit in (
            ("growing", "growing at delay 0", "cells",
             "a page drawing 2500 random 8 x 8 cells a second", 1.0),
            ("editor", "in editor mode", "bar", "a page blinking an 8 x 2 bar", 1.2)):
        figure = ("CPU of the whole browser, the page %s, against its floor (headless Chromium, "
                  "median of 3 x 10 s)" % shown)
        share = page.get("browser_cpu_" + state)
        floor_share = page.get("browser_cpu_floor_" + floor)
        goal = "<= %.1fx" % limit
        if not isinstance(share, float) or not isinstance(floor_share, float) or floor_share <= 0:
            rows.append(not_measured(figure, what, goal, general_reason))
        else:
            rows.append(row(figure, share / floor_share, "the page %.2f %%, %s %.2f %%"
                            % (100 * share, what, 100 * floor_share), goal,
                            share <= limit * floor_share))
    figure = ("CPU of the whole browser, the page on the help screen, above a page drawing "
              "nothing (points of a core, median of 3 x 30 s)")
    share, floor_share = page.get("browser_cpu_help"), page.get("browser_cpu_floor_nothing")
    if not isinstance(share, float) or not isinstance(floor_share, float):
        rows.append(not_measured(figure, "a page drawing nothing", "<= 0.1 point", general_reason))
    else:
        rows.append(row(figure, 100 * (share - floor_share), "a page drawing nothing: %.2f %%"
                        % (100 * floor_share), "<= 0.1 point", share - floor_share <= 0.001,
                        "points"))
    return rows


def recording_rows(recording):
    """The recording's size and CPU figures, from recording_figures.py."""
    general_reason = recording.get("reason", "not measured")

    def measured(key):
        value = recording.get(key)
        if isinstance(value, (int, float)):
            return value, None
        if isinstance(value, dict) and "reason" in value:
            return None, value["reason"]
        return None, general_reason

    rows = []
    for key, what, limit_bytes, goal in (
            ("bytes_growing_10s", "growing at full speed", 3e6, "< 3 MB"),
            ("bytes_help_10s", "on the help screen", 20e3, "< 20 KB")):
        figure = "bytes of a 10 s recording %s (headless, the same every run)" % what
        value, reason = measured(key)
        if value is None:
            rows.append(not_measured(figure, "-", goal, reason))
        else:
            rows.append(row(figure, value, "-", goal, value < limit_bytes, "bytes"))
    # The recorder keeps giflib: its own cost of encoding the same frames is the floor.
    figure = ("CPU added by recording to the window growing at delay 0, to giflib's own "
              "encoding of the frames recorded (Xvfb, 8 s, median of the runs)")
    goal = "<= 1.15x"
    reference = "giflib alone encoding the same frames, in the same run"
    runs = recording.get("cpu_runs")
    if not isinstance(runs, list) or not runs:
        reason = runs.get("reason") if isinstance(runs, dict) else general_reason
        rows.append(not_measured(figure, reference, goal, reason))
    elif any(run.get("giflib", 0) <= 0 for run in runs):
        rows.append(not_measured(figure, reference, goal, "giflib's time was not measured"))
    else:
        added = median_range([{"added": run["recording"] - run["plain"]} for run in runs], "added")
        giflib = median_range(runs, "giflib")
        ratio = median_range([{"ratio": (run["recording"] - run["plain"]) / run["giflib"]}
                              for run in runs], "ratio")
        rows.append(row(figure, ratio[0],
                        "%s; %d runs: ratio %s; added %s, giflib %s points of a core"
                        % (reference, len(runs), spread(ratio), spread(added, 100),
                           spread(giflib, 100)),
                        goal, ratio[0] <= 1.15))
    return rows


def script_rows(script):
    """The long script's figure, from script_figures.py."""
    figure = "headless run of a million `at` lines (a key every 20 us)"
    reference, goal = "reading the same lines alone", "<= 2x"
    reading, running = script.get("reading_s"), script.get("running_s")
    if not isinstance(reading, float) or not isinstance(running, float) or reading <= 0:
        reasons = [value["reason"] for value in (reading, running) if isinstance(value, dict)]
        return [not_measured(figure, reference, goal,
                             "; ".join(reasons) or script.get("reason", "not measured"))]
    ratio = running / reading
    return [row(figure, ratio, "%s (%.2f s against %.2f s)" % (reference, running, reading),
                goal, ratio <= 2)]


def replay_rows(replay, page):
    """The skip to a ten-minute tape's end, in the window from replay_figures.py and on the
    page from page_figures.mjs, each beside the headless replay of the same kind of tape."""
    goal = "< 500 ms"
    headless = replay.get("headless_s")
    return [window_skip_row(replay, headless, goal), page_skip_row(page, headless, goal)]


def headless_reference(headless):
    if not isinstance(headless, float):
        return "the headless replay of the same tape: not measured"
    return "the headless replay of the same tape: %.0f ms" % (1000 * headless)


def window_skip_row(replay, headless, goal):
    figure = "a 10-minute tape skipped to its end in the window (--at end, Xvfb, median of 5)"
    skip = replay.get("window_skip_s")
    if not isinstance(skip, float) or not isinstance(headless, float):
        return not_measured(figure, "the headless replay of the same tape", goal,
                            replay.get("reason", "not measured"))
    reference = ("%s; the window's start to the hand-over %.0f ms, of which opening %.0f ms"
                 % (headless_reference(headless), 1000 * replay["window_to_hand_over_s"],
                    1000 * replay["window_opening_s"]))
    return row(figure, 1000 * skip, reference, goal, skip < 0.5, unit="ms")


def page_skip_row(page, headless, goal):
    figure = ("a 10-minute tape skipped to its end on the page (Share link, \"to the end\" "
              "pressed to the hand-over, headless Chromium, median of 5)")
    skip_ms = page.get("replay_skip_ms")
    if not isinstance(skip_ms, (int, float)):
        return not_measured(figure, "the headless replay of the same tape", goal,
                            page.get("reason", "not measured"))
    reference = "%s; the 5 skips %s ms" % (
        headless_reference(headless),
        ", ".join("%.0f" % ms for ms in page.get("replay_skip_ms_all", [])))
    return row(figure, skip_ms, reference, goal, skip_ms < 500, unit="ms")


def shown_value(entry):
    value, unit = entry["value"], entry[UNIT]
    if value is None:
        return "n/a"
    if unit == "share":
        return "%.1f %%" % (100 * value)
    if unit == "ms":
        return "%.0f ms" % value
    if unit == "MiB":
        return "%.1f MiB" % value
    if unit == "KB":
        return "%.1f KB" % value
    if unit == "bytes":
        return "%d bytes" % value
    if unit == "points":
        return "%+.2f points" % value
    if unit == "plain":
        return "%.2f" % value
    return "%.3fx" % value if value < 0.1 else "%.2fx" % value


def met_shown(met):
    return "-" if met is None else "yes" if met else "no"


def print_table(rows, micro, window, page):
    print("Benchmarks, %s, %d cores (%s)" % (time.strftime("%Y-%m-%d %H:%M %Z"),
                                             os.cpu_count(), processor_name()))
    print()
    print("| figure | value | reference | goal | met |")
    print("| --- | --- | --- | --- | --- |")
    for entry in rows:
        print("| %s | %s | %s | %s | %s |" % (entry["figure"], shown_value(entry),
                                              entry["reference"], entry["goal"],
                                              met_shown(entry["met"])))
    reasons = [(entry["figure"], entry["reason"]) for entry in rows if "reason" in entry]
    if reasons:
        print()
        for figure, reason in reasons:
            print("n/a: %s: %s" % (figure, reason))
    print()
    print("For comparison (not goals):")
    for name in ("window_pixels_full_frame_scale_2",):
        if name in micro.times_ns:
            print("  %s: %.1f us" % (name, micro.times_ns[name] / 1e3))
    for key, what in (("growing", "the page growing"), ("editor", "the page in editor mode"),
                      ("help", "the page on the help screen"),
                      ("floor_cells", "the floor drawing cells"),
                      ("floor_bar", "the floor blinking a bar"),
                      ("floor_nothing", "the floor drawing nothing")):
        runs = page.get("runs", {}).get(key)
        if runs:
            print("  the whole browser, %s: %s %% of a core, %s wake-ups a second"
                  % (what, spread(median_range(runs, "browser"), 100),
                     spread(median_range(runs, "wakeUpsPerS"), 1, "%.0f")))
    for line in x_server_lines(window):
        print(line)
    print("  " + EMULATOR_REFERENCE)


def processor_name():
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--micro", required=True, help="folder of Google Benchmark JSON files")
    parser.add_argument("--window", required=True, help="window_figures.py output")
    parser.add_argument("--page", help="page_figures.mjs output")
    parser.add_argument("--recording", required=True, help="recording_figures.py output")
    parser.add_argument("--script", required=True, help="script_figures.py output")
    parser.add_argument("--replay", required=True, help="replay_figures.py output")
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    micro = MicroResults(arguments.micro)
    try:
        window = json.load(open(arguments.window))
    except (OSError, json.JSONDecodeError) as failure:
        window = {"reason": "no window figures: %s" % failure}
    page = {"reason": "the page figures were not taken"}
    if arguments.page:
        try:
            page = json.load(open(arguments.page))
        except (OSError, json.JSONDecodeError) as failure:
            page = {"reason": "no page figures: %s" % failure}
    try:
        recording = json.load(open(arguments.recording))
    except (OSError, json.JSONDecodeError) as failure:
        recording = {"reason": "no recording figures: %s" % failure}
    try:
        script = json.load(open(arguments.script))
    except (OSError, json.JSONDecodeError) as failure:
        script = {"reason": "no script figures: %s" % failure}
    try:
        replay = json.load(open(arguments.replay))
    except (OSError, json.JSONDecodeError) as failure:
        replay = {"reason": "no replay figures: %s" % failure}
    rows = (micro_rows(micro) + window_rows(window) + page_rows(page, window)
            + recording_rows(recording) + script_rows(script) + replay_rows(replay, page))
    print_table(rows, micro, window, page)
    os.makedirs(os.path.dirname(os.path.abspath(arguments.out)), exist_ok=True)
    with open(arguments.out, "w") as out:
        json.dump([{k: v for k, v in entry.items() if k != UNIT} for entry in rows], out,
                  indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
