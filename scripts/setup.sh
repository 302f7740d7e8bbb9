#!/usr/bin/env bash
# scripts/setup.sh SET...
# Installs the missing packages of the named sets (scripts/package_sets) through the first
# package manager on the PATH of apt-get (Debian, Ubuntu, Raspberry Pi OS), dnf (Fedora),
# pacman (Arch) and zypper (openSUSE): as root directly, otherwise through sudo. With neither,
# it names the packages in one line and stops with status 1. A set that has no names for the
# manager found, or a system with none of them, is told in one line, status 1.
# TRELUNAX_PACKAGE_SETS names another sets file.
set -euo pipefail

sets_file=${TRELUNAX_PACKAGE_SETS:-$(dirname "$0")/package_sets}
if [ $# -eq 0 ]; then
  echo "usage: scripts/setup.sh SET... (sets: $(grep -oE '^[a-z0-9-]+:' "$sets_file" | tr -d : | xargs))" >&2
  exit 2
fi

manager=
for candidate in apt-get dnf pacman zypper; do
  if command -v "$candidate" >/dev/null; then
    manager=$candidate
    break
  fi
done

# The set's line for the manager: Debian's names are the plain NAME: line (also named where
# there is no manager), the others' NAME.MANAGER: lines.
set_line() {
  local key=$1
  [ "$manager" = apt-get ] || [ -z "$manager" ] || key=$1.$manager
  grep -E "^$key:" "$sets_file" || true
}

packages=()
for set_name in "$@"; do
  if ! grep -qE "^$set_name:" "$sets_file"; then
    echo "setup: no package set '$set_name' in $sets_file" >&2
    exit 2
  fi
  line=$(set_line "$set_name")
  if [ -z "$line" ]; then
    echo "setup: the '$set_name' set needs Debian (or a system like it, with apt-get); its" \
      "packages have no names for $manager here" >&2
    exit 1
  fi
  read -r -a set_packages <<<"${line#*:}"
  packages+=("${set_packages[@]}")
done

if [ -z "$manager" ]; then
  echo "setup: no apt-get, dnf, pacman or zypper to install with; install these (Debian's" \
    "names) yourself: ${packages[*]}; plain make then builds the programs into build/" >&2
  exit 1
fi

installed() {
  case $manager in
    apt-get) dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' ;;
    # A name another package provides counts (as SDL2-devel, which sdl2-compat-devel provides).
    dnf | zypper) rpm -q --whatprovides "$1" >/dev/null 2>&1 ;;
    pacman) pacman -T "$1" >/dev/null 2>&1 ;;
  esac
}

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# How each manager installs, as told to a user and as run here asking nothing.
case $manager in
  apt-get) told=(apt-get install) ;;
  dnf) told=(dnf install) quiet=(dnf install -y) ;;
  pacman) told=(pacman -S --needed) quiet=(pacman -S --needed --noconfirm) ;;
  zypper) told=(zypper install) quiet=(zypper --non-interactive install --no-recommends) ;;
esac

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: not root and no sudo; as root, run: ${told[*]} ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
if [ "$manager" = apt-get ]; then
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  "${as_root[@]}" "${quiet[@]}" "${missing[@]}"
fi
