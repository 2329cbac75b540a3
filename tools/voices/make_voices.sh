#!/usr/bin/env bash
# Writes every clip of Word Garden to assets/sounds/<sound name>.ogg: the 26 letter
# names, every word sound the content tables name, and the button click. Clips that no
# table names any more are removed. The output is the same bytes on every run.
#
# Usage: tools/voices/make_voices.sh [--words FILE] [--out DIR] [--jobs N] [--keep-wav]
#   --words FILE  speak the words of FILE (one a line) instead of the content; for trials
#   --out DIR     write the clips to DIR instead of assets/sounds
#   --jobs N      clips made in parallel (default: the number of cores)
#   --keep-wav    also keep each clip's WAV before encoding (for checks)
# Environment: VOICE and FLITE_OPTS override the voice and its settings, for experiments.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

out="$root/assets/sounds"
words=()
jobs=$(nproc)
keep_wav=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --words) words=(--words "$2"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep-wav) keep_wav=1; shift ;;
    *) echo "make_voices: unknown option $1" >&2; exit 2 ;;
  esac
done

"$here/install-deps.sh"

# rms: US male voice, 10 % slower than its default; it says every consonant clearly,
# final stops included (docs/voices.md says why not slt).
export VOICE=${VOICE:-rms}
export FLITE_OPTS=${FLITE_OPTS:---setf duration_stretch=1.1}
if [[ ! -f $here/phone_edges.$VOICE.tsv ]]; then
  echo "make_voices: no $here/phone_edges.$VOICE.tsv: measure where voice $VOICE" \
    "starts and ends its phones first (docs/voices.md)" >&2
  exit 1
fi
export KEEP_WAV=$keep_wav

mkdir -p "$out"
export OUT_DIR
OUT_DIR=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

list="$work/sounds.tsv"
python3 "$here/sound_list.py" "${words[@]}" >"$list"

# flite's addenda reader takes entries only; comments and blank lines stay in the source.
export LEX="$work/lexicon.txt"
grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$here/lexicon.txt" >"$LEX" || true

# One clip per line; name, kind, text and stretch go to make_clip.sh as its arguments.
cut -f1-4 "$list" | tr '\t' '\n' | xargs -d '\n' -n 4 -P "$jobs" "$here/make_clip.sh"

# Remove clips of sounds that the list no longer names.
cut -f1 "$list" | sort >"$work/wanted"
removed=0
for f in "$OUT_DIR"/*.ogg "$OUT_DIR"/*.wav; do
  [[ -e $f ]] || continue
  base=$(basename "$f")
  name=${base%.*}
  if ! grep -qxF "$name" "$work/wanted"; then
    rm -f "$f"
    removed=$((removed + 1))
  elif [[ $base == *.wav && $keep_wav == 0 ]]; then
    rm -f "$f"
  fi
done

echo "make_voices: $(wc -l <"$list") clips in $OUT_DIR, $removed stale removed" >&2
