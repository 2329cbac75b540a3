#!/usr/bin/env bash
# The app in a browser page (docs/web.md, "The app in the page").
#
#   bash scripts/web.sh build          builds wordgarden-web with Emscripten into build-web/ and
#                                      assembles the site in build-web/site/
#   bash scripts/web.sh serve [PORT]   builds, then serves build-web/site/ on 127.0.0.1:PORT
#                                      (default 8080) until interrupted
#
# The site: index.html, wordgarden.js, .wasm, .data (the assets), manifest.webmanifest, sw.js
# (with this build's version and file list written in) and icons/. It refers to no other origin.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build-web"
site="$build/site"

usage() {
  echo "usage: bash scripts/web.sh build | serve [PORT]" >&2
  exit 2
}

build_app() {
  local prefix
  prefix=$(bash "$repo/scripts/web-libs.sh")
  # As docs/web.md says: Debian's Emscripten with Debian's acorn and Python, and only the
  # prefix's pkg-config files.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  # The pack of the pictures and sounds and the compact form of the data are made by a
  # wordgarden-pack and a wordgarden-datapack for this machine (cmake/Web.cmake), built first
  # in host/ with the machine's own compiler and without the app.
  if [ ! -f "$build/host/build.ninja" ]; then
    env -u CC -u CXX -u PKG_CONFIG_LIBDIR cmake -S "$repo" -B "$build/host" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DWG_APP=OFF -DBUILD_TESTING=OFF -DWG_BENCH=OFF >/dev/null
  fi
  env -u CC -u CXX -u PKG_CONFIG_LIBDIR cmake --build "$build/host" \
    --target wordgarden-pack wordgarden-datapack -j "${WG_WEB_JOBS:-8}" >/dev/null
  if [ ! -f "$build/build.ninja" ] || ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$prefix" \
    "$build/CMakeCache.txt" 2>/dev/null; then
    emcmake cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_TESTING=OFF -DWG_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --target wordgarden-web -j "${WG_WEB_JOBS:-8}"
}

icons() {
  local from="$repo/packaging/icons"
  if ! command -v rsvg-convert >/dev/null; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: librsvg2-bin" >&2
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      librsvg2-bin >/dev/null
  fi
  mkdir -p "$site/icons"
  cp "$from/org.wordgarden.WordGarden.svg" "$site/icons/wordgarden.svg"
  cp "$from/512x512/org.wordgarden.WordGarden.png" "$site/icons/wordgarden-512.png"
  # No 192 px icon is drawn by hand: it is rendered from the SVG.
  rsvg-convert -w 192 -h 192 "$from/org.wordgarden.WordGarden.svg" \
    -o "$site/icons/wordgarden-192.png"
}

assemble() {
  rm -rf "$site"
  mkdir -p "$site"
  cp "$build/wordgarden.js" "$build/wordgarden.wasm" "$build/wordgarden.data" "$site/"
  cp "$repo/web/site/index.html" "$repo/web/site/manifest.webmanifest" "$site/"
  icons
  # The service worker's version: a hash of every other file of the site, names included.
  local files version list
  mapfile -t files < <(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  version=$(cd "$site" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)
  list=$(printf '"./", "sw.js"'; for f in "${files[@]}"; do printf ', "%s"' "$f"; done)
  sed -e "s|@WG_VERSION@|$version|" -e "s|@WG_FILES@|[$list]|" "$repo/web/site/sw.js" \
    >"$site/sw.js"
  echo "web: site in $site (version $version)"
  (cd "$site" && ls -l wordgarden.js wordgarden.wasm wordgarden.data) >&2
}

[ $# -ge 1 ] || usage
case "$1" in
  build)
    [ $# -eq 1 ] || usage
    build_app
    assemble
    ;;
  serve)
    [ $# -le 2 ] || usage
    port=${2:-8080}
    # The port goes on a command line: a number in range and nothing else.
    if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
      echo "web.sh: the port must be a number from 1 to 65535, not '$port'" >&2
      exit 2
    fi
    build_app
    assemble
    echo "web: serving $site on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
    ;;
  *)
    usage
    ;;
esac
