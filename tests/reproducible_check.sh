#!/usr/bin/env bash
# tests/reproducible_check.sh: builds the app (Release, the wordgarden target only) from two
# copies of the source in different folders, one with its build folder inside the source and
# one beside it. Fails if either binary holds a path of its source or build folder, or if the
# two stripped binaries differ. With debug information, as the Debian package is built: the
# build ID that stays in a stripped binary is a hash of it as linked, debug information and
# its paths included.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The source as git sees it: committed and new files, not ignored ones such as build folders.
# Outside a git checkout, everything but the build folders.
copy_source() {
  mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar --null -T - -cf - | tar -xf - -C "$1"
  else
    tar --exclude='./build*' -cf - . | tar -xf - -C "$1"
  fi
}
build_app() {  # SOURCE BUILD
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DWG_BENCH=OFF \
    >/dev/null
  cmake --build "$2" -j "$(nproc)" --target wordgarden >/dev/null
}

one=$tmp/one/wordgarden
two=$tmp/second-copy/of/the/source
copy_source "$one"
copy_source "$two"
build_app "$one" "$one/build"
build_app "$two" "$tmp/elsewhere/out"

status=0
for app in "$one/build/wordgarden" "$tmp/elsewhere/out/wordgarden"; do
  found=$(strings -a "$app" | grep -F "$tmp" | head -n 5 || true)
  if [ -n "$found" ]; then
    echo "reproducible_check: $app holds paths of its folders, such as:" >&2
    echo "$found" >&2
    status=1
  fi
done
strip -o "$tmp/one.stripped" "$one/build/wordgarden"
strip -o "$tmp/two.stripped" "$tmp/elsewhere/out/wordgarden"
if cmp "$tmp/one.stripped" "$tmp/two.stripped"; then
  echo "reproducible_check: the two builds are the same ($(sha256sum <"$tmp/one.stripped" | cut -c1-16))"
else
  echo "reproducible_check: the two stripped builds differ" >&2
  status=1
fi
exit $status
