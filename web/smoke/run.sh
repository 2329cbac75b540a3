#!/usr/bin/env bash
# Builds the smoke test against the web libraries (scripts/web-libs.sh) and runs it in Debian's
# headless Chromium from a server on 127.0.0.1. Passes when the page printed "smoke ok"; leaves
# the page's text (smoke.dom.html), Chromium's log and a screenshot (smoke.screenshot.png) in the
# output folder.
#
#   bash web/smoke/run.sh [OUT_DIR]      (default: build-web-smoke in the clone)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$(mkdir -p "${1:-$repo/build-web-smoke}" && cd "${1:-$repo/build-web-smoke}" && pwd)

prefix=$(bash "$repo/scripts/web-libs.sh")
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: chromium"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    chromium >/dev/null
fi
# As in scripts/web-libs.sh: Debian's Emscripten with Debian's acorn and Python.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

# The PNG to load: 4x4, its quadrants red, green, blue and transparent (the app ships none).
python3 - "$out/smoke.png" <<'PY'
import struct, sys, zlib
quadrants = [[(255, 0, 0, 255), (0, 255, 0, 255)], [(0, 0, 255, 255), (0, 0, 0, 0)]]
rows = b"".join(b"\0" + b"".join(bytes(quadrants[y // 2][x // 2]) for x in range(4))
                for y in range(4))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY

preload=()
for f in pictures/words/apple.svg fonts/Andika-Regular.ttf sounds/snd_apple.ogg settings.json; do
  preload+=(--preload-file "$repo/assets/$f@assets/$f")
done
read -r -a libs <<<"$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
  pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer simdjson)"
em++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -O2 -DSIMDJSON_NO_PORTABILITY_WARNING \
  -I"$prefix/include" "$here/smoke.cpp" \
  "${libs[@]}" -sALLOW_MEMORY_GROWTH=1 "${preload[@]}" --preload-file "$out/smoke.png@smoke.png" \
  -o "$out/smoke.js"
cp "$here/smoke.html" "$out/"

# The route the app will take (docs/web.md): CMake finding each library in the prefix.
if ! { emcmake cmake -S "$here" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" &&
  cmake --build "$out/cmake"; } >"$out/cmake.log" 2>&1; then
  tail -n 30 "$out/cmake.log"
  echo "smoke: the CMake build failed (see $out/cmake.log)" >&2
  exit 1
fi
echo "smoke: the CMake build (find_package, pkg_check_modules) links"

server_log="$out/server.log"
python3 -u -m http.server --bind 127.0.0.1 --directory "$out" 0 >"$server_log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$profile"' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$server_log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$server_log"; echo "smoke: the server did not start" >&2; exit 1; }
url="http://127.0.0.1:$port/smoke.html"

chrome=(chromium --headless --disable-gpu --disable-quic --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --autoplay-policy=no-user-gesture-required --enable-logging=stderr --v=0
  --virtual-time-budget=20000 "--window-size=440,640")
[ "$(id -u)" -eq 0 ] && chrome+=(--no-sandbox)
"${chrome[@]}" --user-data-dir="$profile/dom" --dump-dom "$url" >"$out/smoke.dom.html" \
  2>"$out/chromium.log" || true
"${chrome[@]}" --user-data-dir="$profile/shot" --screenshot="$out/smoke.screenshot.png" "$url" \
  >/dev/null 2>>"$out/chromium.log" || true

sed -n '/<pre id="log">/,/<\/pre>/p' "$out/smoke.dom.html"
if grep -qx "smoke ok" "$out/smoke.dom.html" && grep -q '"smoke ok"' "$out/chromium.log"; then
  echo "smoke: passed ($out/smoke.screenshot.png)"
else
  echo "smoke: FAILED (see $out/chromium.log)" >&2
  exit 1
fi
