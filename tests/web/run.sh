#!/usr/bin/env bash
# Builds the web site (scripts/web.sh build) and the desktop's shot tool, then plays the site in
# headless Chromium (tests/web/web_test.mjs). Installs what it needs when missing: Debian's
# chromium, and playwright-core from tests/web/package-lock.json (npm ci; no browser download).
#
#   bash tests/web/run.sh
#   WG_WEB_SITE=DIR   test a site folder already built instead of building one
#   CHROMIUM=PATH     the browser (default: chromium on PATH)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
fail() {
  echo "tests/web: $*" >&2
  exit 1
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  echo "tests/web: installing chromium" >&2
  $sudo apt-get update -qq || fail "apt-get update failed"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    chromium >/dev/null || fail "cannot install chromium"
fi
command -v node >/dev/null && command -v npm >/dev/null ||
  fail "node and npm are needed (Debian: nodejs npm)"

# playwright-core as the lock file pins it; again only when the lock file changed.
stamp="$here/node_modules/.wordgarden-lock"
if ! cmp -s "$here/package-lock.json" "$stamp" 2>/dev/null; then
  echo "tests/web: npm ci" >&2
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund \
    --loglevel=error) || fail "npm ci failed in tests/web"
  cp "$here/package-lock.json" "$stamp"
fi

if [ -z "${WG_WEB_SITE:-}" ]; then
  [ -f "$repo/scripts/web.sh" ] || fail "scripts/web.sh is missing: the site cannot be built"
  echo "tests/web: building the site (scripts/web.sh build)" >&2
  bash "$repo/scripts/web.sh" build >&2 || fail "scripts/web.sh build failed"
  export WG_WEB_SITE="$repo/build-web/site"
fi
for f in index.html wordgarden.js wordgarden.wasm wordgarden.data sw.js; do
  [ -f "$WG_WEB_SITE/$f" ] || fail "$WG_WEB_SITE/$f is missing"
done

# The desktop's drawing to compare with: wordgarden-shot from the usual build folder.
if [ -z "${WG_SHOT:-}" ]; then
  echo "tests/web: building wordgarden-shot" >&2
  if [ ! -f "$repo/build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ||
      fail "cannot configure the desktop build in build/"
  fi
  cmake --build "$repo/build" --target wordgarden-shot -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
    >/dev/null || fail "cannot build wordgarden-shot"
  export WG_SHOT="$repo/build/wordgarden-shot"
fi

node "$here/web_test.mjs"
