#!/usr/bin/env bash
# Renders the app's icon (packaging/icons/APP_ID.svg) to the PNG sizes of the desktop icon theme
# (packaging/icons/NxN/APP_ID.png) and to the window icon among the app's data
# (assets/icon/wordgarden.png). Needs rsvg-convert (Debian librsvg2-bin). The output is
# committed; run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../.."
id=org.wordgarden.WordGarden
svg=packaging/icons/$id.svg
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "packaging/icons/${size}x${size}/$id.png"
done
mkdir -p assets/icon
rsvg-convert -w 128 -h 128 "$svg" -o assets/icon/wordgarden.png
