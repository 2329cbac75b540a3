#!/usr/bin/env bash
# scripts/package.sh [BUILD_DIR]: builds the Debian package of the app. A Release build for the
# prefix /usr in BUILD_DIR (default build-deb) with Debian's build flags, all hardening on, and
# the font a link to fonts-sil-andika's; then CPack. Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
umask 022
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DWG_SYSTEM_FONT=ON -DWG_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target wordgarden
build=$(cd "$build" && pwd)
rm -f "$build"/wordgarden_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/wordgarden_*.deb
