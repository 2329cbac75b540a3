#!/usr/bin/env bash
# Word Garden beside a peer, GCompris (Debian: gcompris-qt), each measured the same way from
# outside on the same X server: time from start to its first window showing a picture, CPU
# used in its first 15 s and in the 15 s after (sitting on its home screen: Word Garden on its
# main menu), and peak memory over those 30 s. Prints both and their ratios.
#
#   bash bench/peer.sh [BUILD_DIR]    (run.sh calls it; RUNS=N starts each N times, default 3)
# The app and bench/watch/first_picture must be built in BUILD_DIR (run.sh does it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

peer=/usr/games/gcompris-qt
if [[ ! -x $peer ]]; then
  echo "peer: $peer is not installed (Debian package gcompris-qt); left out"
  exit 0
fi
[[ -x $build/first_picture ]] ||
  g++ -O2 -std=c++20 "$here/watch/first_picture.cpp" -lX11 -o "$build/first_picture"
[[ -n ${DISPLAY:-} && ${BENCH_OWN_DISPLAY:-1} == 0 ]] || start_xvfb
runs=${RUNS:-3}

# A home of its own, so that the peer starts as it would for a child who has used it once:
# its first run shows a welcome dialog, which a first, unmeasured run gets out of the way.
home=$(mktemp -d)
trap 'rm -rf "$home"; stop_xvfbs' EXIT
mkdir -m 700 "$home/runtime"
peer_cmd=(env HOME="$home" XDG_RUNTIME_DIR="$home/runtime" "$peer" --window)
ours_cmd=(env SDL_AUDIODRIVER=dummy "$build/wordgarden")

# measure NAME COMMAND...: one start, watched for 30 s; prints "picture_ms cpu15 cpu30 peak_kb".
measure() {
  local t0 out pid cpu15 cpu30 peak
  t0=$(date +%s%N)
  out=$("$build/first_picture" --timeout 30 "$@" 2>/dev/null) || { echo "- - - -"; return; }
  pid=$(sed -n 's/^pid=\([0-9]*\).*/\1/p' <<<"$out")
  sleep_until() {
    local s
    s=$(awk -v t0="$t0" -v d="$1" -v now="$(date +%s%N)" \
      'BEGIN {s = (t0 + d * 1e9 - now) / 1e9; printf "%.3f", (s > 0 ? s : 0)}')
    sleep "$s"
  }
  sleep_until 15
  cpu15=$(cpu_seconds "$pid" || echo -)
  sleep_until 30
  cpu30=$(cpu_seconds "$pid" || echo -)
  peak=$(peak_kb "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  sleep 0.5
  echo "$(sed -n 's/.*picture_ms=\([0-9.]*\).*/\1/p' <<<"$out") $cpu15" \
    "$(awk -v a="$cpu15" -v b="$cpu30" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.2f", b - a}')" \
    "${peak:--}"
}

echo "peer: a first run of the peer, unmeasured ..." >&2
"$build/first_picture" --timeout 60 "${peer_cmd[@]}" >/tmp/peer-first.$$ 2>/dev/null || true
first_pid=$(sed -n 's/^pid=\([0-9]*\).*/\1/p' /tmp/peer-first.$$)
rm -f /tmp/peer-first.$$
[[ -n $first_pid ]] && { sleep 3; kill "$first_pid" 2>/dev/null || true; sleep 1; }

declare -A col
for who in ours peer; do
  pics=() c15=() c30=() peaks=()
  for i in $(seq "$runs"); do
    echo "peer: $who, run $i of $runs (30 s) ..." >&2
    if [[ $who == ours ]]; then
      read -r p a b k < <(measure "${ours_cmd[@]}")
    else
      read -r p a b k < <(measure "${peer_cmd[@]}")
    fi
    pics+=("$p") c15+=("$a") c30+=("$b") peaks+=("$k")
  done
  col[$who.picture]=$(printf '%s\n' "${pics[@]}" | median)
  col[$who.cpu15]=$(printf '%s\n' "${c15[@]}" | median)
  col[$who.cpu30]=$(printf '%s\n' "${c30[@]}" | median)
  col[$who.peak]=$(printf '%s\n' "${peaks[@]}" | median)
done

ratio() { awk -v p="$1" -v o="$2" 'BEGIN {if (o > 0) printf "%.1fx", p / o; else print "-"}'; }
printf '%-62s %14s %14s %12s\n' "peer: medians of $runs starts, watched from outside" "Word Garden" "GCompris" "GCompris/WG"
printf '%s\n' "$(printf '%.0s-' $(seq 105))"
printf '%-62s %11s ms %11s ms %12s\n' "start to the first window showing a picture" \
  "${col[ours.picture]}" "${col[peer.picture]}" "$(ratio "${col[peer.picture]}" "${col[ours.picture]}")"
printf '%-62s %12s s %12s s %12s\n' "CPU in the first 15 s" "${col[ours.cpu15]}" \
  "${col[peer.cpu15]}" "$(ratio "${col[peer.cpu15]}" "${col[ours.cpu15]}")"
printf '%-62s %12s s %12s s %12s\n' "CPU in the next 15 s, idle on the home screen / main menu" \
  "${col[ours.cpu30]}" "${col[peer.cpu30]}" "$(ratio "${col[peer.cpu30]}" "${col[ours.cpu30]}")"
printf '%-62s %11s MB %11s MB %12s\n' "peak memory over the 30 s" "$(mb_kb "${col[ours.peak]}")" \
  "$(mb_kb "${col[peer.peak]}")" "$(ratio "${col[peer.peak]}" "${col[ours.peak]}")"
echo "(CPU from /proc in clock ticks of 10 ms; the peer draws with its own defaults, OpenGL under Xvfb.)"
