#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build (the
# monkey test and the install check included), the web build in headless Chromium, the
# reproducible-build and package checks, a short run of every fuzzer, and once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DWG_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The web build in headless Chromium: its libraries (built once into a cache), the site, and the
# browser test (tests/web, docs/web-tests.md).
bash tests/web/run.sh

# The app's binary is the same wherever it is built, and its Debian package passes lintian.
bash tests/reproducible_check.sh
bash tests/package_check.sh

# A short fuzzing run of every libFuzzer target (clang build in build-fuzz).
bash fuzz/run.sh 30

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWG_SANITIZE=ON -DWG_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure -j "$jobs"
