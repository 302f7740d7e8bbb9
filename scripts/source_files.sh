#!/bin/sh
# scripts/source_files.sh PATTERN...
# The project's files whose names match a PATTERN ('*.cpp'), one a line, relative to its top:
# git's list in a clone, or in an unpacked source tarball (which has no .git, but the file
# COMMIT) the files unpacked, the build's and npm's folders left out. Anywhere else it fails,
# so that a check over no files cannot pass.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd -P)
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$top" ]; then
  exec git ls-files "$@"
fi
[ -f COMMIT ] || {
  echo "source_files: $top is neither a git clone nor an unpacked source tarball" >&2
  exit 1
}
for pattern in "$@"; do
  find . \( -path ./build -o -path ./run -o -name node_modules \) -prune -o \
    -type f -name "$pattern" -print
done | sed 's|^\./||' | LC_ALL=C sort -u
