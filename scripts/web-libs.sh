#!/usr/bin/env bash
# Builds the libraries of the web (WebAssembly) build from Debian 12's source packages with
# Debian's Emscripten, static, into a prefix outside the clone, and prints that prefix as its
# only line on stdout:
#
#   prefix=$(bash scripts/web-libs.sh)
#
# The prefix is ${WG_WEB_CACHE:-$HOME/.cache/wordgarden-web}/<key>, where the key names the
# Emscripten version and a hash of the source versions and of this script (which holds every
# build option). A prefix is finished when its stamp file exists, written last; a second run
# with the same key sees it and exits at once. A prefix without its stamp is a build that
# stopped half-way and is built again. Jobs: WG_WEB_JOBS (default: cores, at most 8).
set -euo pipefail

# Everything but the prefix goes to stderr.
exec 3>&1 1>&2

# The Debian 12 source packages, pinned: the web build uses exactly what the desktop build
# gets from Debian's binary packages.
sources=(
  libsdl2=2.26.5+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  simdjson=3.0.1-1
)
# nlohmann-json is header-only: Debian's installed headers and CMake files are copied as they
# are, so its installed version is part of the key.
tools=(emscripten dpkg-dev cmake ninja-build pkg-config nlohmann-json3-dev)

say() { printf 'web-libs: %s\n' "$*"; }
die() {
  say "error: $*"
  exit 1
}

# shellcheck source=scripts/debian-source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
install_missing "${tools[@]}"

# Debian's Emscripten finds Debian's acorn only through NODE_PATH. It runs on Debian's
# Python, whatever python3 comes first on PATH: each of the thousands of emcc calls then
# starts without a wrapper in front of it.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-64)
hash=$(printf '%s\n' "${sources[@]}" "nlohmann-json3-dev=$json_version" "$script_hash" |
  sha256sum | cut -c1-12)
cache="${WG_WEB_CACHE:-$HOME/.cache/wordgarden-web}"
# The key is a folder name: keep only characters that need no quoting anywhere.
key="emscripten-$(printf '%s' "$emscripten_version" | tr -c 'A-Za-z0-9.+-' '_')-$hash"
prefix="$cache/$key"
stamp="$prefix/.web-libs-complete"

if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi

mkdir -p "$cache"
# One build per key at a time; a second caller waits, then finds the stamp.
exec 4>"$prefix.lock"
flock 4
if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi
rm -rf "$prefix"

jobs="${WG_WEB_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
# The build folders and logs of this key; kept when a step fails, replaced by the next run.
# On success the logs move into the prefix (logs/) and the build folders go.
work="$prefix.build"
rm -rf "$work"
mkdir -p "$work"
# The sources are fetched in a temporary folder that apt's download user can reach.
fetch=$(mktemp -d)
trap 'rm -rf "$fetch"' EXIT
started=$SECONDS
say "building into $prefix (logs in $work, $jobs jobs)"
fetch_debian_sources "$fetch" "$work/fetch.log" "${sources[@]}"
src="$fetch/src"

source_dir() { # the unpacked folder of source package $1
  local version=$1
  local name=${version%%=*}
  version=${version#*=}
  version=${version%-*}
  echo "$src/$name-${version#*:}"
}

# configure NAME SOURCE_DIR CMAKE_OPTION...: configures one library against the prefix.
configure() {
  local name=$1 dir=$2
  shift 2
  local t0=$SECONDS
  say "configuring $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@" >>"$work/$name.log" 2>&1 || return 1
  echo "$name configure $((SECONDS - t0)) s" >>"$work/$name.time"
}
# build_install NAME JOBS: builds and installs a configured library.
build_install() {
  local name=$1 t0=$SECONDS
  say "building $name"
  { cmake --build "$work/build-$name" -j "$2" && cmake --install "$work/build-$name"; } \
    >>"$work/$name.log" 2>&1 || return 1
  echo "$name build $((SECONDS - t0)) s" >>"$work/$name.time"
}
# run_all STEP...: runs the steps at once, each "NAME FUNCTION [ARGUMENT...]" with NAME its
# log's name, waits for all of them, then stops if any failed.
run_all() {
  local pids=() names=() failed=() step words i
  for step in "$@"; do
    read -r -a words <<<"$step"
    "${words[@]:1}" &
    pids+=($!)
    names+=("${words[0]}")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed+=("${names[$i]}")
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  for i in "${failed[@]}"; do
    tail -n 30 "$work/$i.log"
  done
  die "${failed[*]} failed: see the logs in $work"
}

configure_sdl2() {
  configure SDL2 "$(source_dir "${sources[0]}")" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}
# FreeType for SDL2_ttf: its own gzip code, no other library.
build_freetype() {
  configure FreeType "$(source_dir "${sources[1]}")" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON && build_install FreeType "$1"
}
# simdjson picks its portable (fallback) kernel for wasm; no threads in the browser build.
build_simdjson() {
  configure simdjson "$(source_dir "${sources[5]}")" \
    -DSIMDJSON_ENABLE_THREADS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF && build_install simdjson "$1"
}
build_sdl2_ttf() {
  configure SDL2_ttf "$(source_dir "${sources[2]}")" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &&
    build_install SDL2_ttf "$1"
}
# SDL2_image: SVG through its own nanosvg, PNG through its own stb_image, nothing else.
build_sdl2_image() {
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  configure SDL2_image "$(source_dir "${sources[3]}")" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_SVG=ON "${off[@]}" && build_install SDL2_image "$1"
}
# SDL2_mixer: Ogg Vorbis through its own stb_vorbis, no other decoder or player.
build_sdl2_mixer() {
  configure SDL2_mixer "$(source_dir "${sources[4]}")" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF &&
    build_install SDL2_mixer "$1"
}

# SDL2's configure runs about 300 checks one after another, each a compile and a link of
# its own; the libraries that do not need SDL2 are built meanwhile on the other cores.
# Then SDL2 is built alone, and the three that need it side by side.
side_jobs=$((jobs > 2 ? (jobs - 1) / 2 : 1))
third_jobs=$((jobs > 2 ? jobs / 3 : 1))
run_all "SDL2 configure_sdl2" "FreeType build_freetype $side_jobs" \
  "simdjson build_simdjson $side_jobs"
run_all "SDL2 build_install SDL2 $jobs"
run_all "SDL2_ttf build_sdl2_ttf $third_jobs" "SDL2_image build_sdl2_image $third_jobs" \
  "SDL2_mixer build_sdl2_mixer $third_jobs"
timings=$(cat "$work"/*.time)

# SDL2's JavaScript calls two of Emscripten's library functions that nothing else pulls in
# (Emscripten's own SDL2 port adds them the same way): every program linking SDL2 lists them,
# through sdl2.pc. The list is a file because each name starts with a '$'.
# shellcheck disable=SC2016 # the '$' names and pkg-config's ${libdir} are meant literally
{
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$prefix/lib/sdl2-js-deps.txt"
  sed -i 's|^Libs: .*|& -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${libdir}/sdl2-js-deps.txt|' \
    "$prefix/lib/pkgconfig/sdl2.pc"
}

# The three SDL2 add-ons install pkg-config files only when shared. These name each archive
# by its path: emcc reads -lSDL2_mixer as a request for its own downloaded port.
write_pc() { # NAME VERSION REQUIRES DESCRIPTION
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $4
Version: $2
Requires: $3
Libs: \${libdir}/lib$1.a
Cflags: -I\${includedir}/SDL2
PC
}
upstream_version() { # the upstream version of source package entry $1
  local v=${1#*=}
  v=${v%-*}
  echo "${v%%+*}"
}
write_pc SDL2_ttf "$(upstream_version "${sources[2]}")" "sdl2 freetype2" "fonts for SDL2"
write_pc SDL2_image "$(upstream_version "${sources[3]}")" sdl2 "images for SDL2 (PNG, SVG)"
write_pc SDL2_mixer "$(upstream_version "${sources[4]}")" sdl2 "sound for SDL2 (Ogg Vorbis)"

say "copying Debian's nlohmann-json $json_version headers"
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -R /usr/include/nlohmann "$prefix/include/"
cp -R /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

{
  echo "emscripten $emscripten_version"
  printf '%s\n' "${sources[@]}" | tr '=' ' '
  echo "nlohmann-json3-dev $json_version"
  echo "first build: $((SECONDS - started)) s with $jobs jobs on $(nproc) cores"
  echo "$timings"
} >"$prefix/versions.txt"
# The logs stay with the libraries: they tell what each configure found.
mkdir -p "$prefix/logs"
mv "$work"/*.log "$prefix/logs/"
rm -rf "$work"
touch "$stamp"
say "done in $((SECONDS - started)) s"
echo "$prefix" >&3
