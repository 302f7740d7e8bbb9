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
# What was built and how: a change to this script or the apt state's builds again too.
built="$versions $(cat "$0" "$root/scripts/apt_state.sh" | sha256sum | cut -d' ' -f1) $(sha256sum <"$root/cmake/mingw-w64.cmake" | cut -d' ' -f1)"
if [ -f "$prefix/built" ] && [ "$(cat "$prefix/built")" = "$built" ]; then exit 0; fi
echo "Building for Windows: $(echo "$versions" | xargs)"

rm -rf "$dir/src" "$prefix"
mkdir -p "$dir/src"
# shellcheck source=apt_state.sh
. "$root/scripts/apt_state.sh"
apt_state "$dir/apt" deb-src
wanted=()
for installed in $versions; do
  package=${installed%%=*} version=${installed#*=}
  offered=$(archive_version showsrc "$package" "$version")
  [ -n "$offered" ] || { echo "windows_deps: the archive has no source of $package $version" >&2; exit 1; }
  [ "$offered" = "$version" ] ||
    echo "windows_deps: $package $version is no longer offered; building $offered"
  version=$offered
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
