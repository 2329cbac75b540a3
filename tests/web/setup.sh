#!/usr/bin/env bash
# Sourced by tests/web/run.sh and bench/web.sh: installs what driving the site in a browser needs
# when it is missing (Debian's chromium; playwright-core as tests/web/package-lock.json pins it,
# with no browser download), and builds the site unless WG_WEB_SITE names one already built.
# Defines fail MESSAGE; leaves WG_WEB_SITE set to the site folder.

web_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
web_repo=$(cd "$web_tests/../.." && pwd)
fail() {
  echo "${web_what:-web}: $*" >&2
  exit 1
}

if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  web_sudo=""
  [ "$(id -u)" -ne 0 ] && web_sudo="sudo"
  echo "${web_what:-web}: installing chromium" >&2
  $web_sudo apt-get update -qq || fail "apt-get update failed"
  $web_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    chromium >/dev/null || fail "cannot install Debian's chromium"
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  web_sudo=""
  [ "$(id -u)" -ne 0 ] && web_sudo="sudo"
  echo "${web_what:-web}: installing node and npm" >&2
  $web_sudo apt-get update -qq || fail "apt-get update failed"
  $web_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    nodejs npm >/dev/null || fail "cannot install Debian's nodejs and npm"
fi

# npm ci again only when the lock file changed since the last install.
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.wordgarden-lock"; then
  echo "${web_what:-web}: npm ci in tests/web" >&2
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefer-offline --no-audit \
    --no-fund --loglevel=error) >&2 || fail "npm ci failed in tests/web"
  cp "$web_tests/package-lock.json" "$web_tests/node_modules/.wordgarden-lock"
fi

if [ -z "${WG_WEB_SITE:-}" ]; then
  [ -f "$web_repo/scripts/web.sh" ] || fail "scripts/web.sh is missing: the site cannot be built"
  echo "${web_what:-web}: building the site (scripts/web.sh build)" >&2
  bash "$web_repo/scripts/web.sh" build >&2 || fail "scripts/web.sh build failed"
  export WG_WEB_SITE="$web_repo/build-web/site"
fi
for f in index.html wordgarden.js wordgarden.wasm wordgarden.data sw.js; do
  [ -f "$WG_WEB_SITE/$f" ] || fail "$WG_WEB_SITE/$f is missing"
done
