#!/usr/bin/env bash
# Renders pictures through the same SDL2_image loader as the app and lays them out with their
# names on contact sheets in /tmp/contact/: words-<category>-N.png (in learn screen order,
# animals by group; words of no category go to words-other), ui-N.png and menu-N.png.
# Usage: tools/pictures/contact_sheet.sh [words|ui|menu]...   (default: all three)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pictures="$here/../../assets/pictures"
out=/tmp/contact
per_sheet=${PER_SHEET:-48}
build="${TMPDIR:-/tmp}/wordgarden-pictures"
mkdir -p "$build" "$out"
"$here/build_render.sh" "$build/svg_render"

# sheet NAME PNG... : lays out the PNGs, per_sheet at a time, as NAME-1.png, NAME-2.png, ...
sheet() {
  local name=$1; shift
  local pngs=("$@") n=0
  for ((i = 0; i < ${#pngs[@]}; i += per_sheet)); do
    local args=()
    for png in "${pngs[@]:i:per_sheet}"; do
      local label; label=$(basename "$png" .png); label=${label#*__}
      args+=(-label "$label" "$png")
    done
    n=$((n + 1))
    montage "${args[@]}" -tile 8x -geometry 160x160+6+6 -font "$here/../../assets/fonts/Andika-Regular.ttf" -pointsize 16 \
      -background '#f2f2f2' "$out/$name-$n.png"
    echo "$out/$name-$n.png"
  done
}

sections=("$@")
[ "${#sections[@]}" -gt 0 ] || sections=(words ui menu)
for section in "${sections[@]}"; do
  render="$out/render-$section"
  rm -rf "$render" && mkdir -p "$render"
  rm -f "$out/$section"-*.png
  mapfile -t files < <(find "$pictures/$section" -name '*.svg' | sort)
  [ "${#files[@]}" -gt 0 ] || continue
  "$build/svg_render" --size 160 --out "$render" "${files[@]}" > /dev/null || true
  if [ "$section" != words ] || [ ! -d "$here/../../assets/content/learn" ]; then
    mapfile -t pngs < <(find "$render" -name '*.png' | sort)
    sheet "$section" "${pngs[@]}"
    continue
  fi
  declare -A placed=()
  while read -r group; do
    pngs=()
    while read -r g word; do
      [ "$g" = "$group" ] || continue
      png="$render/words__$word.png"
      [ -f "$png" ] && pngs+=("$png") && placed[$word]=1
    done < <(node "$here/word_order.js")
    [ "${#pngs[@]}" -gt 0 ] && sheet "words-$group" "${pngs[@]}"
  done < <(node "$here/word_order.js" | awk '{print $1}' | uniq)
  others=()
  for png in "$render"/*.png; do
    word=$(basename "$png" .png); word=${word#words__}
    [ -n "${placed[$word]:-}" ] || others+=("$png")
  done
  [ "${#others[@]}" -gt 0 ] && sheet words-other "${others[@]}"
done
