#!/usr/bin/env bash
# Runs every benchmark of the release build and prints one table of the figures against
# their goals; writes the same as build/bench.json. Benchmarks are measurements, not tests:
# a goal not met is reported, not an error.
#   BENCH_BUILD_DIR  the build to measure (default build/release)
#   BENCH_OUTPUT     where the JSON goes (default build/bench.json)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BENCH_BUILD_DIR:-$root/build/release}
output=${BENCH_OUTPUT:-$root/build/bench.json}
# Repetitions run interleaved in random order, so that a figure and its reference share
# whatever else the machine is doing; the table takes the median of each.
repetitions=9

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for binary in bench_main_loop bench_draw_glyphs bench_frame_pixels; do
  if [ -x "$build_dir/$binary" ]; then
    echo "running $binary" >&2
    if ! "$build_dir/$binary" --benchmark_repetitions=$repetitions \
      --benchmark_enable_random_interleaving=true \
      --benchmark_out="$work/$binary.json" --benchmark_out_format=json \
      >/dev/null 2>"$work/$binary.log"; then
      cat "$work/$binary.log" >&2
      exit 1
    fi
  fi
done

echo "running the window figures (about nine minutes)" >&2
python3 "$root/bench/window_figures.py" --build-dir "$build_dir" --out "$work/window.json"

echo "running the page figures in the browser (about eight minutes)" >&2
node "$root/bench/page_figures.mjs" "$root/build/web" "$root/build/trelunax.html" "$work/page.json"

echo "running the recording figures (about half a minute)" >&2
python3 "$root/bench/recording_figures.py" --build-dir "$build_dir" --out "$work/recording.json"

echo "running the long script's figure (a few seconds)" >&2
python3 "$root/bench/script_figures.py" --build-dir "$build_dir" --out "$work/script.json"

echo "running the replay's figures (a few seconds)" >&2
python3 "$root/bench/replay_figures.py" --build-dir "$build_dir" --out "$work/replay.json"

python3 "$root/bench/bench_table.py" --micro "$work" --window "$work/window.json" \
  --page "$work/page.json" --recording "$work/recording.json" --script "$work/script.json" \
  --replay "$work/replay.json" --out "$output"
