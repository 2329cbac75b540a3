#!/usr/bin/env bash
# Builds the desktop app's SDL2_mixer from Debian 12's source package with Ogg Vorbis only,
# through Debian's libvorbisfile (the decoder Debian's own SDL2_mixer uses, linked, not loaded
# at run time), every other decoder and player off; static, with Debian's hardening flags,
# into a prefix outside the clone (include/SDL2, lib/libSDL2_mixer.a). Prints that prefix as
# its only line on stdout; CMake runs it when it configures the app:
#
#   prefix=$(bash scripts/mixer-lib.sh)
#
# Debian's binary SDL2_mixer links 33 libraries for the decoders it offers (FLAC, MOD, MP3,
# MIDI with fluidsynth and GLib, Opus...), which the app never calls but pays for at every
# start (docs/platform.md, "Sound").
#
# The prefix is ${WG_MIXER_CACHE:-$HOME/.cache/wordgarden-mixer}/<key>, the key a hash of the
# source version, the compiler's version and this script (which holds every build option).
# A prefix is finished when its stamp file exists, written last; a second run with the same
# key sees it and exits at once. One build per key at a time.
set -euo pipefail

# Everything but the prefix goes to stderr.
exec 3>&1 1>&2

source_package=libsdl2-mixer
source_version=2.6.2+dfsg-2
tools=(dpkg-dev cmake ninja-build pkg-config gcc libsdl2-dev libvorbis-dev)

say() { printf 'mixer-lib: %s\n' "$*"; }
die() {
  say "error: $*"
  exit 1
}

# shellcheck source=scripts/debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
install_missing "${tools[@]}"

compiler=$(cc --version | head -n 1)
hash=$(printf '%s\n' "$source_package=$source_version" "$compiler" \
  "$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-64)" | sha256sum | cut -c1-12)
cache="${WG_MIXER_CACHE:-$HOME/.cache/wordgarden-mixer}"
prefix="$cache/sdl2-mixer-${source_version%%+*}-$hash"
stamp="$prefix/.mixer-lib-complete"

if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi
mkdir -p "$cache"
exec 4>"$prefix.lock"
flock 4
if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi
rm -rf "$prefix"
started=$SECONDS
work="$prefix.build"
rm -rf "$work"
mkdir -p "$work"
# The source is fetched in a temporary folder that apt's download user can reach.
fetch=$(mktemp -d)
trap 'rm -rf "$fetch"' EXIT
say "building into $prefix (log in $work)"
fetch_debian_sources "$fetch" "$work/fetch.log" "$source_package=$source_version"
dir="$fetch/src/$source_package-${source_version%-*}"

# Debian's own flags, all hardening on, and position-independent code for the app's PIE; the
# source folder's path is kept out of the archive.
cflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS)"
cflags+=" $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
cflags+=" -ffile-prefix-map=$dir=SDL2_mixer"
jobs="${WG_MIXER_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
say "configuring and building ($jobs jobs)"
{
  cmake -S "$dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF &&
    cmake --build "$work/build" -j "$jobs" && cmake --install "$work/build"
} >"$work/build.log" 2>&1 || {
  tail -n 30 "$work/build.log"
  die "the build failed: see $work/build.log"
}

{
  echo "$source_package $source_version"
  echo "$compiler"
  echo "built in $((SECONDS - started)) s"
} >"$prefix/versions.txt"
mkdir -p "$prefix/logs"
mv "$work"/*.log "$prefix/logs/"
rm -rf "$work"
touch "$stamp"
say "done in $((SECONDS - started)) s"
echo "$prefix" >&3
