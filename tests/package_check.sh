#!/usr/bin/env bash
# tests/package_check.sh [BUILD_DIR]: builds the Debian package (scripts/package.sh, default
# build-deb) and runs lintian on it. Fails on any lintian error, or when lintian cannot run;
# warnings are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v lintian >/dev/null || { echo "package_check: lintian is not installed" >&2; exit 1; }
deb=$(bash scripts/package.sh "${1:-build-deb}" | tail -n 1)
echo "package_check: $deb"
status=0
lintian --pedantic --fail-on error "$deb" 2>&1 | grep -v '^running with root privileges' ||
  status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "package_check: lintian found errors or could not check the package (status $status)" >&2
  exit 1
fi
echo "package_check: no lintian error"
