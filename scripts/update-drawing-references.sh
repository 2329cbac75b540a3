#!/usr/bin/env bash
# Redraws the reference pictures of the drawing tests (tests/sdl/real_screens_test.cpp) from the
# committed assets with the painter as it is now, into tests/sdl/references/. Run it after the
# pictures, the screen layout or the painter changed on purpose, look at every picture it wrote,
# and commit them with the change. Builds in BUILD_DIR (default: build).
#
# Usage: scripts/update-drawing-references.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$build" --target wg_sdl_tests -j "$(nproc)"
WG_UPDATE_REFERENCES=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/wg_sdl_tests" --gtest_filter='Committed/RealScreens.*' | grep '^wrote '
