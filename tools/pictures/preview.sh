#!/usr/bin/env bash
# Shows candidate icons as the app would draw them: tools/pictures/preview.sh set:icon ...
# writes /tmp/preview/sheet.png (look at it before putting an icon into mapping.json).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${TMPDIR:-/tmp}/wordgarden-pictures"
mkdir -p "$build"
"$here/build_render.sh" "$build/svg_render"
node "$here/preview.js" "$@"
rm -rf /tmp/preview/png && mkdir -p /tmp/preview/png
"$build/svg_render" --size 160 --out /tmp/preview/png /tmp/preview/svg/*.svg > /dev/null || true
args=()
for png in /tmp/preview/png/*.png; do
  name=$(basename "$png" .png); name=${name#*__}; name=${name#*_}
  args+=(-label "$name" "$png")
done
montage "${args[@]}" -tile 8x -geometry 160x160+6+6 -font "$here/../../assets/fonts/Andika-Regular.ttf" -pointsize 13 -background '#f2f2f2' \
  /tmp/preview/sheet.png
echo /tmp/preview/sheet.png
