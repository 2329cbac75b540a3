#!/usr/bin/env bash
# Checks every shipped picture: a static scan for SVG features that SDL2_image's loader
# ignores, then a load of each file with IMG_LoadSizedSVG_RW at 256x256 that must come out
# square with visible pixels. Usage: tools/pictures/check.sh [FILE.svg...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pictures="$here/../../assets/pictures"
build="${TMPDIR:-/tmp}/wordgarden-pictures"
mkdir -p "$build"

if [ "$#" -gt 0 ]; then files=("$@"); else
  mapfile -t files < <(find "$pictures" -name '*.svg' | sort)
fi
[ "${#files[@]}" -gt 0 ] || { echo "check.sh: no pictures found" >&2; exit 1; }

bad=0
for pattern in '<use[ />]' 'clip-path' '<clipPath' '<mask[ />]' '<filter[ />]' 'currentColor' \
               '<style[ />]' '<text[ />]' '<image[ />]'; do
  if hits=$(grep -l -i -E -- "$pattern" "${files[@]}"); then
    echo "check.sh: ${pattern} found in:" >&2; echo "$hits" | sed 's/^/  /' >&2; bad=1
  fi
done
for f in "${files[@]}"; do
  n=$(grep -o '<svg[ >/]' "$f" | wc -l)
  [ "$n" -eq 1 ] || { echo "check.sh: $f has $n <svg> elements" >&2; bad=1; }
done

"$here/build_render.sh" "$build/svg_render"
if ! "$build/svg_render" "${files[@]}" > "$build/check.txt"; then
  grep -v '^ok' "$build/check.txt" >&2; bad=1
fi
tail -n 1 "$build/check.txt"
if [ "$bad" -ne 0 ]; then echo "check.sh: pictures FAILED" >&2; exit 1; fi
echo "check.sh: all pictures pass"
