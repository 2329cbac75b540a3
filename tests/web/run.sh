#!/usr/bin/env bash
# Builds the web site (scripts/web.sh build) and the desktop's shot tool, then plays the site in
# headless Chromium (tests/web/web_test.mjs): one line per check, "N passed, N failed" last, and
# a non-zero exit on any failure. Installs what it needs when missing (tests/web/setup.sh).
#
#   bash tests/web/run.sh
#   WG_WEB_SITE=DIR   test a site folder already built instead of building one
#   WG_SHOT=PATH      the desktop's wordgarden-shot (default: built in build/)
#   CHROMIUM=PATH     the browser (default: chromium on PATH)
set -euo pipefail
web_what="tests/web"
# shellcheck source=tests/web/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The desktop's drawing to compare with: wordgarden-shot from the usual build folder.
if [ -z "${WG_SHOT:-}" ]; then
  echo "tests/web: building wordgarden-shot" >&2
  if [ ! -f "$web_repo/build/CMakeCache.txt" ]; then
    cmake -S "$web_repo" -B "$web_repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ||
      fail "cannot configure the desktop build in build/"
  fi
  cmake --build "$web_repo/build" --target wordgarden-shot -j "$(($(nproc) < 8 ? $(nproc) : 8))" \
    >/dev/null || fail "cannot build wordgarden-shot"
  export WG_SHOT="$web_repo/build/wordgarden-shot"
fi

node "$web_tests/web_test.mjs"
