#!/usr/bin/env bash
# The start-up phases of the app and of the floor, timed from inside by the preloaded
# libwg_phases.so (bench/floor/phases.cpp): milliseconds from exec to main, SDL_Init, the audio
# device, the data ready on the main thread, the window, the renderer, the font, the first
# present. Starts interleaved, medians printed per phase.
#
#   bash bench/floor_phases.sh [BUILD_DIR]   default build dir: build-bench
#   RUNS=N      starts of each, default 15
#   CORES=LIST  run pinned with taskset -c LIST (default: all cores)
#   COLD=1      drop the page cache before every start (needs root; the whole machine's cache)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

runs=${RUNS:-15}
pin=()
[[ -z ${CORES:-} ]] || pin=(taskset -c "$CORES")
[[ -f $build/CMakeCache.txt ]] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWG_BENCH=ON >/dev/null
cmake --build "$build" --target wordgarden wordgarden-floor wg_phases >/dev/null
[[ -n ${DISPLAY:-} && ${BENCH_OWN_DISPLAY:-1} == 0 ]] || start_xvfb

out=$(mktemp -d)
trap 'rm -rf "$out"; stop_xvfbs' EXIT

lines_in() { if [[ -f $1 ]]; then wc -l <"$1"; else echo 0; fi; }

# start NAME PROGRAM: one start, ended once its first present is recorded (or after 5 s).
start() {
  local name=$1 program=$2 pid i lines
  lines=$(lines_in "$out/$name")
  if [[ ${COLD:-0} == 1 ]]; then
    sync
    echo 3 >/proc/sys/vm/drop_caches
  fi
  # The wall clock is read just before the exec, in the process that then becomes the program.
  env SDL_AUDIODRIVER="${BENCH_AUDIO-dummy}" LD_PRELOAD="$build/libwg_phases.so" \
    FLOOR_PHASES_OUT="$out/$name" "${pin[@]}" python3 -c '
import os, sys, time
os.environ["FLOOR_T0_NS"] = str(time.time_ns())
os.execv(sys.argv[1], sys.argv[1:])' "$program" >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 500); do
    (($(lines_in "$out/$name") > lines)) && break
    sleep 0.01
  done
  sleep 0.2
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

for i in $(seq "$runs"); do
  echo "phases: start $i of $runs ..." >&2
  start ours "$build/wordgarden"
  start floor "$build/wordgarden-floor"
done

# The median of each field over the lines of a file, in the order of the first line.
medians() {
  python3 -c '
import statistics, sys
rows = [dict(f.split("=") for f in line.split()) for line in open(sys.argv[1]) if line.strip()]
keys = []
for r in rows:
    keys += [k for k in r if k not in keys]
for k in keys:
    v = [float(r[k]) for r in rows if k in r]
    print("%s %.2f %.2f %.2f %d" % (k, statistics.median(v), min(v), max(v), len(v)))
' "$1"
}
echo
echo "start-up phases, ms since exec (counts where named), medians (min-max) of $runs starts," \
  "cores ${CORES:-all $(nproc)}, $([[ ${COLD:-0} == 1 ]] && echo "page cache dropped before each" || echo "files in the page cache"), load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-26s %-24s %s\n' "mark" "ours" "floor"
join -a1 -a2 -e - -o 0,1.2,1.3,1.4,2.2,2.3,2.4 <(medians "$out/ours" | sort) \
  <(medians "$out/floor" | sort) | sort -k2 -g |
  awk '{o = ($2 == "-") ? "-" : sprintf("%s (%s-%s)", $2, $3, $4);
        f = ($5 == "-") ? "-" : sprintf("%s (%s-%s)", $5, $6, $7);
        printf "%-26s %-24s %s\n", $1, o, f}'
