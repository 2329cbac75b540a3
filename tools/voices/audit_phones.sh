#!/usr/bin/env bash
# Compares flite's phones for every letter and word with the CMU pronouncing dictionary
# and fails on differences that phones_accepted.tsv does not list.
# Usage: tools/voices/audit_phones.sh [--words FILE]   (default: the content)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
words=()
if [[ ${1:-} == --words ]]; then
  words=(--words "$2")
fi

"$here/install-deps.sh"

list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 "$here/sound_list.py" "${words[@]}" >"$list"
python3 "$here/audit_phones.py" --list "$list" --voice "${VOICE:-rms}"
