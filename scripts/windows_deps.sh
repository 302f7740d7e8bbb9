#!/usr/bin/env bash
# scripts/windows_deps.sh DIR
# Builds SDL 2, libpng and giflib for 64-bit Windows into DIR/prefix, from Debian's source
# packages of the very versions the Linux build links (those of libsdl2-dev, libpng-dev and
# libgif-dev). apt fetches the sources through a sources list and state folders of its own
# under DIR, made from the machine's Debian entries as deb-src; the machine's apt
# configuration is only read. Built once: DIR/prefix/built names what is there, and a run
# finding the same versions, built by the same script, does nothing. JOBS sets the parallel
# jobs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
dir=$(cd "$1" && pwd)
jobs=${JOBS:-$(nproc)}
prefix=$dir/prefix
host=x86_64-w64-mingw32
mingw_root=/usr/$host

versions=$(dpkg-query -W -f='${source:Package}=${source:Version}\n' libsdl2-dev libpng-dev libgif-dev)
# What was built and how: a change to this script builds again too.
built="$versions $(sha256sum <"$0" | cut -d' ' -f1) $(sha256sum <"$root/cmake/mingw-w64.cmake" | cut -d' ' -f1)"
if [ -f "$prefix/built" ] && [ "$(cat "$prefix/built")" = "$built" ]; then exit 0; fi
echo "Building for Windows: $(echo "$versions" | xargs)"

# The machine's Debian entries of this release, as deb-src (deb822 files and one-line lists).
apt_dir=$dir/apt
rm -rf "$apt_dir" "$dir/src" "$prefix"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$dir/src"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
{
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function flush() { if (stanza != "" && keep && deb) printf "%s\n", stanza; stanza = ""; keep = deb = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { deb = $0 ~ /[[:space:]]deb([[:space:]]|$)/; $0 = "Types: deb-src" }
      /^Suites:/ { if ($0 ~ ("[[:space:]]" codename "([[:space:]-]|$)")) keep = 1 }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$file"
  done
} >"$apt_dir/sources.sources"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n "s/^deb \(.*[[:space:]]$codename[[:space:]-].*\)/deb-src \1/p" "$file"
done >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || [ -s "$apt_dir/sources.sources" ] || {
  echo "windows_deps: no Debian $codename entry in /etc/apt to take the sources from" >&2
  exit 1
}
[ -s "$apt_dir/sources.sources" ] && mv "$apt_dir/sources.sources" "$apt_dir/parts/debian.sources"
rm -f "$apt_dir/sources.sources"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
  -o "Debug::NoLocking=true"
)
apt-get "${apt_options[@]}" -qq update
# The installed version where the archive still has it, else the newest Debian revision of
# the same upstream version (a security update the machine has not taken yet).
wanted=()
for installed in $versions; do
  package=${installed%%=*} version=${installed#*=}
  offered=$(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -V -r)
  if ! grep -qxF "$version" <<<"$offered"; then
    same_upstream=$(grep -F "${version%-*}-" <<<"$offered" | head -n 1 || true)
    [ -n "$same_upstream" ] || {
      echo "windows_deps: the archive has no source of $package $version" >&2
      exit 1
    }
    echo "windows_deps: $package $version is no longer offered; building $same_upstream"
    version=$same_upstream
  fi
  wanted+=("$package=$version")
done
(cd "$dir/src" && apt-get "${apt_options[@]}" -qq source "${wanted[@]}" >/dev/null)

# The build folder's own paths stay out of the objects, so that the programs' bytes do not
# depend on where the project was checked out.
flags="-O2 -ffile-prefix-map=$dir=."
toolchain=$root/cmake/mingw-w64.cmake
source_of() { find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

# SDL: only what the window uses (video, audio, events, timers, threads).
cmake -S "$(source_of libsdl2)" -B "$dir/build/sdl" -G Ninja --toolchain "$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
  -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_RENDER_D3D=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
  -DSDL_DIRECTX=OFF -DSDL_RENDER=OFF >/dev/null
cmake --build "$dir/build/sdl" -j "$jobs" >/dev/null
cmake --install "$dir/build/sdl" >/dev/null

cmake -S "$(source_of libpng1.6)" -B "$dir/build/png" -G Ninja --toolchain "$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$mingw_root/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw_root/include" >/dev/null
cmake --build "$dir/build/png" -j "$jobs" >/dev/null
cmake --install "$dir/build/png" >/dev/null

# giflib has only a Makefile: its library is these files.
gif_source=$(source_of giflib)
mkdir -p "$dir/build/gif" "$prefix/lib" "$prefix/include"
gif_objects=()
for unit in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
  # shellcheck disable=SC2086  # the flags are words
  $host-gcc $flags -c "$gif_source/$unit.c" -o "$dir/build/gif/$unit.o"
  gif_objects+=("$dir/build/gif/$unit.o")
done
rm -f "$prefix/lib/libgif.a"
$host-ar rcsD "$prefix/lib/libgif.a" "${gif_objects[@]}"
cp "$gif_source/gif_lib.h" "$prefix/include/"

# The licences of what the programs carry.
mkdir -p "$prefix/licences"
cp "$(source_of libsdl2)/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "$(source_of libpng1.6)/LICENSE" "$prefix/licences/libpng.txt"
cp "$gif_source/COPYING" "$prefix/licences/giflib.txt"
echo "$built" >"$prefix/built"
