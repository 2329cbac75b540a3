#!/usr/bin/env bash
# Draws every card word as the learn screen shows it: the picture rendered through the app's
# SDL2_image loader into the inner square of a white card (a 460-unit card with the picture
# in its middle 380, drawn here at half size) on the learn backdrop, with the word below.
# Sheets of 48 cards in learn screen order go to OUT/cards-N.png.
# Usage: tools/pictures/card_sheet.sh OUT [PICTURES_DIR]   (default: assets/pictures)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: card_sheet.sh OUT [PICTURES_DIR]}"
pictures="${2:-$here/../../assets/pictures}"
per_sheet=${PER_SHEET:-48}
card=230 inner=190 radius=22
font="$here/../../assets/fonts/Andika-Regular.ttf"
build="${TMPDIR:-/tmp}/wordgarden-pictures"
mkdir -p "$build" "$out"
"$here/build_render.sh" "$build/svg_render"
work="$out/.cards" && rm -rf "$work" && mkdir -p "$work/png" "$work/card"
rm -f "$out"/cards-*.png

magick_cmd() { if command -v magick > /dev/null; then magick "$@"; else convert "$@"; fi; }
magick_cmd -size ${card}x${card} xc:none -fill white -stroke '#e9d7ae' -strokewidth 4 \
  -draw "roundrectangle 2,2 $((card - 3)),$((card - 3)) $radius,$radius" "$work/blank.png"

mapfile -t words < <(node "$here/word_order.js" | awk '{print $2}')
for w in "$pictures"/words/*.svg; do
  w=$(basename "$w" .svg)
  printf '%s\n' "${words[@]}" | grep -qx "$w" || words+=("$w")
done
files=()
for w in "${words[@]}"; do files+=("$pictures/words/$w.svg"); done
"$build/svg_render" --size $inner --out "$work/png" "${files[@]}" > /dev/null || true
pos=$(((card - inner) / 2))
cards=()
for w in "${words[@]}"; do
  png=$(find "$work/png" -name "*__$w.png" -o -name "$w.png" | head -n 1)
  [ -n "$png" ] || { echo "card_sheet.sh: no rendering of $w" >&2; continue; }
  magick_cmd "$work/blank.png" "$png" -geometry +$pos+$pos -composite "$work/card/$w.png"
  cards+=("$work/card/$w.png")
done
n=0
for ((i = 0; i < ${#cards[@]}; i += per_sheet)); do
  args=()
  for c in "${cards[@]:i:per_sheet}"; do args+=(-label "$(basename "$c" .png)" "$c"); done
  n=$((n + 1))
  montage "${args[@]}" -tile 8x -geometry ${card}x${card}+6+4 -font "$font" -pointsize 18 \
    -background '#fff8e8' "$out/cards-$n.png"
  echo "$out/cards-$n.png"
done
rm -rf "$work"
