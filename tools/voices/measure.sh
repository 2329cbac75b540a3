#!/usr/bin/env bash
# Prints each clip's duration, RMS and peak (sox stats), the near-silence at its ends
# and its size, then totals; flags clips outside the loudness window (-20..-16 dBFS RMS,
# peak below -3 dBFS) or with more than 50 ms of near-silence (5 ms frames below
# -55 dBFS) at either end. Exits 1 when a clip is flagged.
# Usage: tools/voices/measure.sh [--quiet] [DIR or CLIP...]   (default: assets/sounds)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

opts=()
clips=()
for a in "$@"; do
  case $a in
    --*) opts+=("$a") ;;
    *) if [[ -d $a ]]; then clips+=("$a"/*.ogg); else clips+=("$a"); fi ;;
  esac
done
if [[ ${#clips[@]} -eq 0 ]]; then
  clips=("$root"/assets/sounds/*.ogg)
fi

"$here/install-deps.sh"
python3 "$here/clip_stats.py" "${opts[@]}" "${clips[@]}"
