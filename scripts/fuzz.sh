#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [--keep]
# Builds the fuzz targets (the fuzz preset: clang 14, libFuzzer, ASan and UBSan) and runs
# each for SECONDS (default 600). Each starts from the kept corpus in tests/fuzz/corpus/<target>
# (the script target also from the golden runs' scripts), mutates with the words of
# tests/fuzz/<target>.dict where there is one, and grows its own corpus in
# build/fuzz/corpus/<target>; with --keep, the inputs that reach code the kept corpus does not
# are merged into it. A finding stops the script with status 1; its
# input is in build/fuzz/findings/. TRELUNAX_FUZZ_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
keep=${2:-}
targets=(keys font script tape)
declare -A longest_input=([keys]=1024 [font]=8192 [script]=4096 [tape]=4096)

# A problem UBSan finds is a finding too, not a line in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

build=${TRELUNAX_FUZZ_BUILD:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}" >/dev/null

findings=$build/findings
mkdir -p "$findings"
for target in "${targets[@]}"; do
  kept=tests/fuzz/corpus/$target
  grown=$build/corpus/$target
  log=$build/$target.log
  mkdir -p "$grown"
  seeds=("$kept")
  if [ "$target" = script ]; then
    golden=$build/seeds/golden_scripts
    mkdir -p "$golden"
    cp tests/golden/*.script "$golden/"
    seeds+=("$golden")
  fi
  dictionary=()
  [ -f "tests/fuzz/$target.dict" ] && dictionary=(-dict="tests/fuzz/$target.dict")
  if ! "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=20 \
      -max_len="${longest_input[$target]}" -rss_limit_mb=4096 -print_final_stats=1 \
      "${dictionary[@]}" -artifact_prefix="$findings/$target-" "$grown" "${seeds[@]}" \
      >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault; the input is in $findings, the log in $log" >&2
    exit 1
  fi
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  echo "fuzz: $target ran $runs inputs in ${seconds} s ($rate a second), no fault found"
  # Kept: only inputs that reach code not reached before, not every new hit count.
  if [ "$keep" = --keep ]; then
    "$build/${target}_fuzz" -merge=1 -use_counters=0 -max_len="${longest_input[$target]}" \
      "$kept" "$grown" >>"$log" 2>&1
  fi
done
