#!/usr/bin/env bash
# Regenerates the files kept under tests/golden/ from what the golden runs write now, and the
# README's picture docs/trelunax.png from the one the build draws, for a change in behaviour
# that is meant. Review them with `git diff tests/golden docs` before committing.
#
#   scripts/rebaseline_goldens.sh [BUILD_FOLDER]    (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."

build_folder="${1:-build/debug}"
if [ ! -f "$build_folder/CMakeCache.txt" ]; then
  if [ "$build_folder" = build/debug ]; then
    cmake --preset debug >/dev/null
  else
    echo "rebaseline_goldens: $build_folder is not a configured build folder" >&2
    exit 2
  fi
fi
cmake --build "$build_folder" --target golden_tests trelunax-headless trelunax_data
TRELUNAX_REBASELINE=1 "$build_folder/golden_tests"
cp "$build_folder/docs/trelunax.png" docs/trelunax.png
git status --short -- tests/golden docs/trelunax.png
