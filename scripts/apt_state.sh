# shellcheck shell=bash
# Sourced by the scripts that fetch from Debian for a build (windows_deps.sh, arm64_root.sh).
# apt_state DIR TYPE [OPTION...]: an apt state of the build's own in DIR, its sources the
# machine's Debian entries of this release as TYPE (deb or deb-src), from deb822 files and
# one-line lists alike; the machine's apt configuration and dpkg state are only read. Sets
# apt_options, the options that point apt-get and apt-cache there, the OPTIONs added.
apt_state() {
  local dir=$1 type=$2 codename file
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" -v type="$type" '
      function flush() { if (stanza != "" && keep && deb) printf "%s\n", stanza; stanza = ""; keep = deb = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { deb = $0 ~ /[[:space:]]deb([[:space:]]|$)/; $0 = "Types: " type }
      /^Suites:/ { if ($0 ~ ("[[:space:]]" codename "([[:space:]-]|$)")) keep = 1 }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$file"
  done >"$dir/parts/debian.sources"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n "s/^deb \(.*[[:space:]]$codename[[:space:]-].*\)/$type \1/p" "$file"
  done >"$dir/sources.list"
  [ -s "$dir/sources.list" ] || [ -s "$dir/parts/debian.sources" ] || {
    echo "$(basename "$0"): no Debian $codename entry in /etc/apt to take the packages from" >&2
    exit 1
  }
  [ -s "$dir/parts/debian.sources" ] || rm -f "$dir/parts/debian.sources"
  apt_options=(
    -o "Dir::Etc::SourceList=$dir/sources.list"
    -o "Dir::Etc::SourceParts=$dir/parts"
    -o "Dir::State::Lists=$dir/lists"
    -o "Dir::Cache=$dir/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=true"
  )
  while [ $# -gt 0 ]; do
    apt_options+=(-o "$1")
    shift
  done
  apt-get "${apt_options[@]}" -qq update
}

# archive_version show|showsrc PACKAGE VERSION: VERSION where the archive still has it, else
# the newest Debian revision of the same upstream version (a security update the machine
# has not taken yet), else nothing.
archive_version() {
  local offered
  offered=$(apt-cache "${apt_options[@]}" "$1" "$2" 2>/dev/null | sed -n 's/^Version: //p' | sort -V -r)
  if grep -qxF "$3" <<<"$offered"; then
    echo "$3"
  else
    grep -F "${3%-*}-" <<<"$offered" | head -n 1 || true
  fi
}
