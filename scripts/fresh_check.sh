#!/usr/bin/env bash
# scripts/fresh_check.sh [COMMIT]     (as root on Debian 12; default COMMIT: HEAD)
# Checks that a fresh machine needs nothing but `make`: makes a new Debian 12 root with
# debootstrap (minbase), clones COMMIT of this repository into it and, inside it, runs the
# set-up without root and sudo (it must name the packages and stop with status 1), then
# `make programs` (the packages for running only) and `make test`. Prints how long each took
# and which packages the set-up installed. Nothing is installed or changed outside the root.
#   FRESH_ROOT  where the new root goes (default /var/tmp/trelunax-fresh; removed first)
#   JOBS        build jobs inside (default 6)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
root=${FRESH_ROOT:-/var/tmp/trelunax-fresh}
jobs=${JOBS:-6}
# The Debian archive as this machine reaches it: its own apt sources, whichever mirror they name.
debian_sources=/etc/apt/sources.list.d/debian.sources
mounts=(proc sys dev dev/pts dev/shm)

[ "$(id -u)" -eq 0 ] || { echo "fresh_check: run as root (it makes a chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap

mounted_inside() { findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; }
unmount_all() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    mountpoint -q "$root/${mounts[i]}" && umount "$root/${mounts[i]}"
  done
  return 0
}
trap unmount_all EXIT

# Never remove a root that still has the machine's /dev or /proc mounted inside it.
if mounted_inside; then unmount_all; fi
if mounted_inside; then echo "fresh_check: something is still mounted in $root" >&2; exit 1; fi
rm -rf "$root"

started=$SECONDS
mirror=$(awk '/^URIs:/ {print $2; exit}' "$debian_sources" 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || { echo "fresh_check: no Debian mirror found in the apt sources" >&2; exit 1; }
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
# The new root takes the machine's own Debian sources (security and updates included).
if [ -e "$debian_sources" ]; then
  rm -f "$root/etc/apt/sources.list"
  cp "$debian_sources" "$root/etc/apt/sources.list.d/"
else
  cp /etc/apt/sources.list "$root/etc/apt/sources.list"
fi
# The machine's own network set-up, as any new machine here has it: its name servers, and
# the extra certificate authorities it trusts with npm's pointer to them.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
[ -e /etc/npmrc ] && cp /etc/npmrc "$root/etc/npmrc"
for mount in "${mounts[@]}"; do
  mkdir -p "$root/$mount"
  mount --bind "/$mount" "$root/$mount"
done
git clone -q --no-local "$repo" "$root/src"
git -C "$root/src" checkout -q "$commit"
echo "fresh_check: Debian 12 root and clone of ${commit:0:12} ready in $((SECONDS - started)) s"

inside() { chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin bash -c "$1"; }

# The one package a user brings: make itself.
inside 'apt-get update -qq && apt-get install -y -qq --no-install-recommends make' \
  >"$root.make-install.log" 2>&1 || { cat "$root.make-install.log" >&2; exit 1; }
inside 'dpkg-query -W -f="\${Package}\n" | sort' >"$root.packages-before"

# Without root and sudo: one line naming the packages, status 1.
inside 'useradd -m tester'
set +e
inside 'cd /src && su tester -s /bin/bash -c "scripts/setup.sh run"' >"$root.no-root.out" 2>&1
status=$?
set -e
echo "fresh_check: set-up without root or sudo: status $status: $(cat "$root.no-root.out")"
if [ $status -ne 1 ] || [ "$(wc -l <"$root.no-root.out")" -ne 1 ]; then
  echo "fresh_check: FAILED: wanted status 1 and one line" >&2
  exit 1
fi

step() {
  local name=$1 command=$2 step_started=$SECONDS
  inside "cd /src && $command" >"$root.$name.log" 2>&1 ||
    { tail -n 60 "$root.$name.log" >&2; echo "fresh_check: FAILED: $command" >&2; exit 1; }
  echo "fresh_check: $command passed in $((SECONDS - step_started)) s (log: $root.$name.log)"
  inside 'dpkg-query -W -f="\${Package}\n" | sort' >"$root.packages-after-$name"
}
step programs "make programs JOBS=$jobs"
echo "fresh_check: installed for running: $(comm -13 "$root.packages-before" \
  "$root.packages-after-programs" | wc -l) packages"
step test "make test JOBS=$jobs"
echo "fresh_check: installed in all: $(comm -13 "$root.packages-before" \
  "$root.packages-after-test" | wc -l) packages (lists: $root.packages-*)"
echo "fresh_check: all passed in $((SECONDS - started)) s"
