#!/usr/bin/env bash
# Renders pictures through the same SDL2_image loader as the app and lays them out with their
# names on contact sheets: /tmp/contact/<section>-N.png (words, ui, menu).
# Usage: tools/pictures/contact_sheet.sh [section...]   (default: words ui menu)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pictures="$here/../../assets/pictures"
out=/tmp/contact
per_sheet=${PER_SHEET:-48}
build="${TMPDIR:-/tmp}/wordgarden-pictures"
mkdir -p "$build" "$out"
"$here/build_render.sh" "$build/svg_render"

sections=("$@")
[ "${#sections[@]}" -gt 0 ] || sections=(words ui menu)
for section in "${sections[@]}"; do
  rm -rf "$out/render-$section" && mkdir -p "$out/render-$section"
  rm -f "$out/$section"-*.png
  mapfile -t files < <(find "$pictures/$section" -name '*.svg' | sort)
  [ "${#files[@]}" -gt 0 ] || continue
  "$build/svg_render" --size 160 --out "$out/render-$section" "${files[@]}" > /dev/null || true
  mapfile -t pngs < <(find "$out/render-$section" -name '*.png' | sort)
  sheet=0
  for ((i = 0; i < ${#pngs[@]}; i += per_sheet)); do
    args=()
    for png in "${pngs[@]:i:per_sheet}"; do
      name=$(basename "$png" .png); name=${name#*__}
      args+=(-label "$name" "$png")
    done
    sheet=$((sheet + 1))
    montage "${args[@]}" -tile 8x -geometry 160x160+6+6 -pointsize 16 \
      -background '#f2f2f2' "$out/$section-$sheet.png"
    echo "$out/$section-$sheet.png"
  done
done
