#!/usr/bin/env bash
# Checks that the clips can be understood: pocketsphinx decodes every word clip against
# a grammar of all the words and every letter clip against the 26 letter names, and this
# prints the share recognised as their own and lists the failures. Target: 95 % of words.
#
# Usage: tools/voices/check_intelligibility.sh [--words FILE] [--clips DIR] [--all-conditions]
#   --words FILE       the trial word list the clips were made from (default: the content)
#   --clips DIR        where the clips are (default: assets/sounds)
#   --all-conditions   also score with 30 dB brown and 33 dB white noise and average
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

clips="$root/assets/sounds"
words=()
extra=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --words) words=(--words "$2"); shift 2 ;;
    --clips) clips=$2; shift 2 ;;
    --all-conditions) extra+=(--all-conditions); shift ;;
    *) echo "check_intelligibility: unknown option $1" >&2; exit 2 ;;
  esac
done

"$here/install-deps.sh"

list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 "$here/sound_list.py" "${words[@]}" >"$list"
python3 "$here/asr_check.py" --list "$list" --clips "$clips" --voice "${VOICE:-rms}" "${extra[@]}"
