#!/usr/bin/env bash
# Where the app's resident memory is, at rest on the main menu, beside the floor's
# (bench/floor/): each program started, left REST_S seconds, its /proc/PID/smaps read, then
# ended; starts interleaved, medians of RUNS printed in KiB, by where the pages are:
#   peak (VmHWM)      the peak resident memory so far
#   main heap         glibc's main arena ([heap]): small blocks of the main thread
#   thread heaps      glibc's per-thread arenas (anonymous maps at a 64 MiB boundary, their
#                     reserve after them): the loader's holds the screen data
#   large blocks      every other anonymous map: blocks over the mmap threshold, the textures'
#                     pixels among them; the threads' stacks
#   window (shm)      the window's pixels shared with the X server
#   own code          the program's own file; then the libraries named below, and all others
#
#   bash bench/memory.sh [BUILD_DIR [OTHER_BUILD_DIR]]   default: build-bench; with a second
#                     build dir, its app is measured too (interleaved), as "other"
#   RUNS=N            starts of each, default 5
#   REST_S=S          seconds at rest before the look, default 8 (the intro lasts 2.5 s)
#   BENCH_AUDIO       SDL's audio driver, default dummy (an audio device that is open)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
other=${2:-}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

runs=${RUNS:-5}
rest_s=${REST_S:-8}
libs="libstdc++ libfreetype libharfbuzz libsimdjson libm libSDL2-2.0 libc"

[[ -f $build/CMakeCache.txt ]] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWG_BENCH=ON >/dev/null
cmake --build "$build" --target wordgarden wordgarden-floor >/dev/null
# The other build is built when it is a build tree; a folder of programs alone is run as it is.
[[ -z $other || ! -f $other/CMakeCache.txt ]] || cmake --build "$other" --target wordgarden >/dev/null
[[ -n ${DISPLAY:-} && ${BENCH_OWN_DISPLAY:-1} == 0 ]] || start_xvfb

# look SMAPS EXE HWM: one line "key=kB ..." of the breakdown.
look() {
  awk -v exe="$(basename "$2")" -v hwm="$3" -v libs="$libs" '
    function flush() {
      if (name == "") return
      if (path == "[heap]") v["heap"] += rss
      else if (path ~ /SYSV/) v["shm"] += rss
      else if (path == "") {
        # A glibc arena: read and write at a 64 MiB boundary, its reserve (---p) right after.
        if (perm == "rw-p" && start ~ /[048c]000000$/) pending = rss
        else if (perm == "---p" && pending >= 0 && start == last_end) { v["arenas"] += pending; pending = -1 }
        else { if (pending >= 0) v["large"] += pending; pending = -1; if (perm != "---p") v["large"] += rss }
      } else {
        base = path; sub(/.*\//, "", base)
        which = "files"
        if (base == exe) which = "own"
        else for (i in lib) if (index(base, lib[i] ".so") == 1) which = lib[i]
        v[which] += rss
      }
      last_end = end
    }
    BEGIN { n = split(libs, lib, " "); pending = -1 }
    /^[0-9a-f]+-[0-9a-f]+ / {
      flush()
      split($1, r, "-"); start = r[1]; end = r[2]
      perm = $2; path = (NF >= 6) ? $6 : ""; name = $1; rss = 0
      if (path != "" && pending >= 0) { v["large"] += pending; pending = -1 }
      next
    }
    /^Rss:/ { rss = $2 }
    END {
      flush(); if (pending >= 0) v["large"] += pending
      printf "peak=%d heap=%d arenas=%d large=%d shm=%d own=%d", hwm, v["heap"], v["arenas"], v["large"], v["shm"], v["own"]
      for (i = 1; i <= n; i++) printf " %s=%d", lib[i], v[lib[i]]
      printf " files=%d\n", v["files"]
    }' "$1"
}

# measure PROGRAM: one start at rest; its breakdown line.
measure() {
  local pid hwm snap
  env SDL_AUDIODRIVER="${BENCH_AUDIO-dummy}" "$1" >/dev/null 2>&1 &
  pid=$!
  sleep "$rest_s"
  snap=$(mktemp)
  cat "/proc/$pid/smaps" >"$snap" 2>/dev/null || true
  hwm=$(peak_kb "$pid" || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  look "$snap" "$1" "${hwm:-0}"
  rm -f "$snap"
}

who=(ours floor)
declare -A program=([ours]=$build/wordgarden [floor]=$build/wordgarden-floor)
[[ -z $other ]] || { who+=(other); program[other]=$other/wordgarden; }
declare -A values
for i in $(seq "$runs"); do
  for w in "${who[@]}"; do
    echo "memory: $w, start $i of $runs ($rest_s s) ..." >&2
    values[$w]+="$(measure "${program[$w]}")"$'\n'
  done
done

keys="peak heap arenas large shm own ${libs} files"
echo
echo "Resident memory at rest ($rest_s s after exec), KiB, medians of $runs interleaved starts," \
  "Xvfb, SDL_AUDIODRIVER=${BENCH_AUDIO-dummy}, $(date -u +%Y-%m-%dT%H:%MZ)"
printf '%-14s' "figure"
for w in "${who[@]}"; do printf ' %10s' "$w"; done
echo
for k in $keys; do
  printf '%-14s' "$k"
  for w in "${who[@]}"; do
    printf ' %10s' "$(sed -n "s/.*\b$k=\([0-9]*\).*/\1/p" <<<"${values[$w]}" | median)"
  done
  echo
done
echo "(ours: $build; floor: the same build's wordgarden-floor${other:+; other: $other})"
