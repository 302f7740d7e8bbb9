#!/usr/bin/env bash
# scripts/arm64_root.sh DIR
# The 64-bit ARM libraries the cross-built programs link and run with, from Debian's arm64
# packages of the very versions this machine's amd64 ones are, fetched through an apt state
# of the build's own under DIR (the machine's architectures and packages are left as they
# are) and unpacked, not installed:
#   DIR/root          every package unpacked into one tree, /lib merged into /usr/lib and
#                     every link made relative, for the compiler, the linker and qemu -L;
#   DIR/packages/NAME each run-time library package unpacked with its control files, where
#                     dpkg-shlibdeps finds the arm64 package names and versions to depend on.
# Made once: DIR/built names what is there, and a run finding the same versions, made by the
# same scripts, does nothing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
dir=$(cd "$1" && pwd)
arch=arm64
multiarch=aarch64-linux-gnu

# The headers and link libraries, and the run-time libraries whose arm64 package names the
# package depends on.
development=(libsdl2-dev libpng-dev libgif-dev zlib1g-dev libx11-dev x11proto-dev)
run_time=(libsdl2-2.0-0 libpng16-16 libgif7 zlib1g libx11-6 libc6 libstdc++6 libgcc-s1)

# Each at the version the machine has for amd64, so that both builds link the same sources.
installed=()
for package in "${development[@]}" "${run_time[@]}"; do
  version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
  [ -n "$version" ] || { echo "arm64_root: $package is not installed to take its version from" >&2; exit 1; }
  installed+=("$package=$version")
done
built="${installed[*]} $(cat "$0" "$root/scripts/apt_state.sh" | sha256sum | cut -d' ' -f1)"
if [ -f "$dir/built" ] && [ "$(cat "$dir/built")" = "$built" ]; then exit 0; fi
echo "Fetching the arm64 libraries: ${development[*]} ${run_time[*]}"

rm -rf "$dir/root" "$dir/packages" "$dir/debs" "$dir/built"
mkdir -p "$dir/root" "$dir/packages" "$dir/debs"
# shellcheck source=apt_state.sh
. "$root/scripts/apt_state.sh"
apt_state "$dir/apt" deb "APT::Architecture=$arch" "APT::Architectures=$arch"
wanted=()
for package_version in "${installed[@]}"; do
  package=${package_version%%=*} version=${package_version#*=}
  offered=$(archive_version show "$package:$arch" "$version")
  [ -n "$offered" ] || { echo "arm64_root: the archive has no $package:$arch $version" >&2; exit 1; }
  wanted+=("$package:$arch=$offered")
done
(cd "$dir/debs" && apt-get "${apt_options[@]}" -qq download "${wanted[@]}")

for deb in "$dir"/debs/*.deb; do
  dpkg-deb -x "$deb" "$dir/root"
done
for package in "${run_time[@]}"; do
  dpkg-deb -R "$dir"/debs/"${package}"_*.deb "$dir/packages/$package"
done

# One /usr, as the merged systems have it, and links that stay inside the tree.
if [ -d "$dir/root/lib" ] && [ ! -L "$dir/root/lib" ]; then
  cp -a "$dir/root/lib/." "$dir/root/usr/lib/"
  rm -rf "$dir/root/lib"
  ln -s usr/lib "$dir/root/lib"
fi
find "$dir/root" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  target=${target#/}
  case $target in lib/*) target=usr/$target ;; esac
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir/root/$target")" "$link"
done
[ -e "$dir/root/usr/lib/$multiarch/libSDL2.so" ] || {
  echo "arm64_root: the unpacked tree has no libSDL2.so" >&2
  exit 1
}
rm -rf "$dir/debs"
echo "$built" >"$dir/built"
