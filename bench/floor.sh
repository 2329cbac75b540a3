#!/usr/bin/env bash
# The app's start beside the floor (bench/floor/floor_main.cpp: the same libraries, audio
# device, window and renderer, one frame drawn, nothing else), measured from outside in one
# interleaved run (ours, floor, ours, floor, ...) under bench/watch/first_picture: exec to the
# window mapped, exec to the window showing a picture, and, left at rest, the CPU used in the
# first 15 s and the peak resident memory (VmHWM) then. Done on all cores and again with the
# program on two (taskset -c 0,1; the X server and the watcher are not pinned). Prints the
# medians, their spread and the ratio ours / floor.
#
#   bash bench/floor.sh [BUILD_DIR [OTHER_BUILD_DIR]]   default build dir: build-bench (run.sh
#                 calls it); the other build's app (built already, not built here) is started
#                 in the same interleaving, in a column of its own with the ratio ours / other
#   RUNS=N        starts of each program per core set, default 7
#   COLD=1        drop the page cache before every start (needs root; the whole machine's cache)
#   REST_S=S      the rest after each start, default 15 (the CPU and peak figures are of it)
#   CORES="all 0,1"  the core sets: "all" or a list for taskset -c
#   BENCH_AUDIO   SDL's audio driver for both, default dummy (an audio device that is open)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
other=${2:-}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

runs=${RUNS:-7}
read -r -a core_sets <<<"${CORES:-all 0,1}"
rest_s=${REST_S:-15}

[[ -f $build/CMakeCache.txt ]] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWG_BENCH=ON >/dev/null
cmake --build "$build" --target wordgarden wordgarden-floor >/dev/null
[[ -x $build/first_picture ]] ||
  g++ -O2 -std=c++20 "$here/watch/first_picture.cpp" -lX11 -o "$build/first_picture"
[[ -n ${DISPLAY:-} && ${BENCH_OWN_DISPLAY:-1} == 0 ]] || start_xvfb

# Waits until process PID has ended (or is a zombie), at most two seconds.
gone() {
  local i state
  for i in $(seq 200); do
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ $state == Z ]] && return 0
    sleep 0.01
  done
}

# measure CORES PROGRAM: one start, left at rest for 15 s; prints
# "mapped_ms picture_ms cpu_s peak_kb" ("-" for each when it showed no picture).
measure() {
  local cores=$1 t0 out pid left cpu peak
  shift
  local pin=()
  [[ $cores == all ]] || pin=(taskset -c "$cores")
  if [[ ${COLD:-0} == 1 ]]; then
    sync
    echo 3 >/proc/sys/vm/drop_caches
  fi
  t0=$(date +%s%N)
  out=$(env SDL_AUDIODRIVER="${BENCH_AUDIO-dummy}" "$build/first_picture" --timeout 30 \
    "${pin[@]}" "$@" 2>/dev/null) || { echo "- - - -"; return; }
  pid=$(sed -n 's/^pid=\([0-9]*\).*/\1/p' <<<"$out")
  left=$(awk -v t0="$t0" -v d="$rest_s" -v now="$(date +%s%N)" \
    'BEGIN {s = (t0 + d * 1e9 - now) / 1e9; printf "%.3f", (s > 0 ? s : 0)}')
  sleep "$left"
  cpu=$(cpu_seconds "$pid" || echo -)
  peak=$(peak_kb "$pid")
  kill "$pid" 2>/dev/null || true
  gone "$pid"
  echo "$(sed -n 's/.*mapped_ms=\([0-9.]*\).*/\1/p' <<<"$out")" \
    "$(sed -n 's/.*picture_ms=\([0-9.]*\).*/\1/p' <<<"$out")" "$cpu" "${peak:--}"
}

# "median (min-max)" of the numbers given one a line; "-" when there are none.
spread() {
  local v
  v=$(grep -v '^-$' || true)
  [[ -n $v ]] || { echo "-"; return; }
  printf '%s (%s-%s)' "$(median <<<"$v")" "$(sort -g <<<"$v" | head -1)" \
    "$(sort -g <<<"$v" | tail -1)"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && b > 0) printf "%.2fx", a / b; else print "-"}'; }
# The median of the numbers given one a line, the empty line that ends each list left out (it
# would count as a 0 and pull the median down).
median_of() { grep -v -e '^-$' -e '^$' <<<"$1" | median; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A values
for cores in "${core_sets[@]}"; do
  for i in $(seq "$runs"); do
    whos=(ours floor)
    [[ -z $other ]] || whos=(ours other floor)
    for who in "${whos[@]}"; do
      echo "floor: $who on cores $cores, start $i of $runs ($rest_s s) ..." >&2
      if [[ $who == ours ]]; then
        read -r m p c k < <(measure "$cores" "$build/wordgarden")
      elif [[ $who == other ]]; then
        read -r m p c k < <(measure "$cores" "$other/wordgarden")
      else
        read -r m p c k < <(measure "$cores" "$build/wordgarden-floor")
      fi
      values[$cores.$who.mapped]+="$m"$'\n'
      values[$cores.$who.picture]+="$p"$'\n'
      values[$cores.$who.cpu]+="$c"$'\n'
      values[$cores.$who.peak]+="$(awk -v k="$k" 'BEGIN {if (k == "-") print "-"; else printf "%.1f", k / 1024}')"$'\n'
    done
  done
done

echo
echo "Word Garden against the floor, $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores, load average" \
  "$load_before at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end"
[[ ${COLD:-0} != 1 ]] || echo "page cache dropped before each start"
[[ -z $other ]] || echo "other: $other/wordgarden"
echo "medians (min-max) of $runs interleaved starts each, Xvfb, SDL_AUDIODRIVER=${BENCH_AUDIO-dummy}," \
  "watched by bench/watch/first_picture"
printf '%-36s %-10s %-24s %-24s %s\n' "figure" "cores" "ours" "floor" "ours/floor"
printf '%s\n' "$(printf '%.0s-' $(seq 108))"
for cores in "${core_sets[@]}"; do
  label=$([[ $cores == all ]] && echo "all $(nproc)" || echo "$cores")
  for fig in "mapped|exec to window mapped (ms)" "picture|exec to content shown (ms)" \
    "peak|peak RSS in the first 15 s (MiB)" "cpu|CPU-s in the first 15 s at rest"; do
    key=${fig%%|*}
    ours=${values[$cores.ours.$key]}
    floor=${values[$cores.floor.$key]}
    printf '%-36s %-10s %-24s %-24s %s\n' "${fig#*|}" "$label" "$(spread <<<"$ours")" \
      "$(spread <<<"$floor")" \
      "$(ratio "$(median_of "$ours")" "$(median_of "$floor")")"
    if [[ -n $other ]]; then
      theirs=${values[$cores.other.$key]}
      printf '%-36s %-10s %-24s %-24s %s\n' "  other" "$label" "$(spread <<<"$theirs")" \
        "(ours / other)" \
        "$(ratio "$(median_of "$ours")" "$(median_of "$theirs")")"
    fi
  done
done
echo "(CPU from /proc in clock ticks of 10 ms; on a core set the program alone is pinned.)"
