#!/usr/bin/env bash
# scripts/release_check.sh [COMMIT]     (default COMMIT: HEAD)
# Checks that a release rebuilds to the same bytes: make dist of COMMIT in two fresh clones in
# two folders of different names, one after the other, each with its own umask, time zone and
# user name, then compares their SHA256SUMS. Prints the sums and, for a file that differs,
# both hashes, and exits 1 then. Nothing is shared between the two builds but the machine's
# packages (and npm's and apt's downloads, fetched again into each clone's build folder).
#   RELEASE_CHECK_DIR  where the two clones go (default: a new folder below /var/tmp, removed
#                      at the end unless the check fails)
#   JOBS               build jobs (default: every core)
#   TRELUNAX_ADDRESSES passed on to both builds (docs/building.md)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
base=${RELEASE_CHECK_DIR:-$(mktemp -d /var/tmp/trelunax-release-check.XXXXXX)}
jobs=${JOBS:-$(nproc)}
mkdir -p "$base"

build() {  # FOLDER UMASK TIME_ZONE USER
  local folder=$base/$1
  rm -rf "$folder"
  git clone -q --no-local "$repo" "$folder"
  git -C "$folder" checkout -q --detach "$commit"
  echo "release_check: make dist in $folder"
  local started=$SECONDS
  (umask "$2" && cd "$folder" && TZ=$3 USER=$4 LOGNAME=$4 make dist JOBS="$jobs" >"$folder.log" 2>&1) || {
    echo "release_check: make dist failed in $folder; its output: $folder.log" >&2
    tail -n 20 "$folder.log" >&2
    exit 1
  }
  echo "release_check: built in $((SECONDS - started)) s"
}
build first 022 UTC trelunax
build second-build-in-a-longer-folder 002 Asia/Kathmandu someone-else

first=$base/first/build/dist/SHA256SUMS
second=$base/second-build-in-a-longer-folder/build/dist/SHA256SUMS
cat "$first"
if ! diff -u "$first" "$second"; then
  echo "release_check: the two builds differ (both are kept in $base)" >&2
  exit 1
fi
echo "release_check: the same $(wc -l <"$first") files, byte for byte, from two folders"
[ -n "${RELEASE_CHECK_DIR:-}" ] || rm -rf "$base"
