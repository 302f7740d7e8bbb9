#!/usr/bin/env bash
# scripts/setup.sh SET...
# Installs the missing Debian packages of the named sets (scripts/package_sets): as root
# directly, otherwise through sudo. With neither, it names the packages in one line and stops
# with status 1. TRELUNAX_PACKAGE_SETS names another sets file.
set -euo pipefail

sets_file=${TRELUNAX_PACKAGE_SETS:-$(dirname "$0")/package_sets}
if [ $# -eq 0 ]; then
  echo "usage: scripts/setup.sh SET... (sets: $(grep -oE '^[a-z0-9-]+:' "$sets_file" | tr -d : | xargs))" >&2
  exit 2
fi

packages=()
for set_name in "$@"; do
  line=$(grep -E "^$set_name:" "$sets_file" || true)
  if [ -z "$line" ]; then
    echo "setup: no package set '$set_name' in $sets_file" >&2
    exit 2
  fi
  read -r -a set_packages <<<"${line#*:}"
  packages+=("${set_packages[@]}")
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
