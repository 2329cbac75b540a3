#!/usr/bin/env bash
# Builds svg_render (the SDL2_image loader as the app uses it) into the given path if stale.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"
if [ ! -x "$out" ] || [ "$here/svg_render.cpp" -nt "$out" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -Wall -Wextra -o "$out" "$here/svg_render.cpp" \
    $(pkg-config --cflags --libs SDL2_image sdl2)
fi
