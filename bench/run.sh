#!/usr/bin/env bash
# Measures Word Garden's speed, memory and power and prints every figure beside its goal, then
# the tour and motion figures at three window sizes (bench/sizes.sh), then the same few figures
# for a peer app (bench/peer.sh). How each is measured:
# docs/performance.md.
#
#   bash bench/run.sh [BUILD_DIR]     default build dir: build-bench (configured and built here)
#   QUICK=1   fewer runs and a one-step tour (a few minutes less; the tour plays no sounds)
#   PEER=0    leave out the peer
#   FLOOR=0   leave out the start beside the floor (bench/floor.sh)
#
# Needs: cmake, ninja, g++, Xvfb, xdpyinfo, xdotool, python3 (Debian: cmake ninja-build g++
# xvfb x11-utils xdotool python3, and the app's own build packages); the peer needs gcompris-qt.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

for tool in cmake ninja g++ Xvfb xdpyinfo xdotool python3; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
quick=${QUICK:-0}
runs=$([[ $quick == 1 ]] && echo 5 || echo 15)
tour_steps=$([[ $quick == 1 ]] && echo 1 || echo 5)

echo "building in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target wordgarden-bench wordgarden-sim runtime_bench tour_bench >/dev/null
g++ -O2 -std=c++20 "$here/watch/first_picture.cpp" -lX11 -o "$build/first_picture"
start_xvfb
export APP=$build/wordgarden-bench
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

rows=()
# row FIGURE MEASURED GOAL VERDICT
row() { rows+=("$1|$2|$3|$4"); }
# meets VALUE OP LIMIT: "yes" or "NO"
meets() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {
  ok = (op == "<") ? v < l : (op == "<=") ? v <= l : (op == ">") ? v > l : v == l
  print ok ? "yes" : "NO" }'; }

# --- 1. Start-up ---
echo "start-up ..." >&2
starts=()
for _ in $(seq "$runs"); do
  l=$(app_bench WORDGARDEN_BENCH_STEPS=1)
  starts+=("$(ms_between "$(field launch "$l")" "$(field first "$l")")")
done
start_median=$(printf '%s\n' "${starts[@]}" | median)
start_max=$(printf '%s\n' "${starts[@]}" | sort -n | tail -1)
row "App: start to its first frame presented (median of $runs, Xvfb)" \
  "$start_median ms (max $start_max)" "< 100 ms" "$(meets "$start_median" "<" 100)"
sims=()
for _ in $(seq "$runs"); do
  t0=$(date +%s%N)
  "$build/wordgarden-sim" --frames 0 >/dev/null
  sims+=("$(ms_between "$t0" "$(date +%s%N)")")
done
sim_median=$(printf '%s\n' "${sims[@]}" | median)
row "Runner: start to the first screen open (median of $runs)" "$sim_median ms" "< 100 ms" \
  "$(meets "$sim_median" "<" 100)"

# --- 2. Logic ---
echo "logic ..." >&2
json=$("$build/runtime_bench" --benchmark_format=json --benchmark_min_time=0.3 2>/dev/null)
logic() {
  python3 -c '
import json, sys
units = {"ns": 1e-3, "us": 1, "ms": 1e3}
# The JSON report, then a line of its own on peak memory.
report, _ = json.JSONDecoder().raw_decode(sys.stdin.read())
for b in report["benchmarks"]:
    if b["name"] == sys.argv[1]:
        print("%.3g %s" % (b["real_time"] * units[b["time_unit"]] / (1e3 if sys.argv[2] == "ms" else 1), b.get("label", "")))
' "$1" "$2" <<<"$json"
}
read -r learn_us learn_screen < <(logic BM_FrameBusiestLearnScreen us)
read -r quiz_us quiz_screen < <(logic BM_FrameBusiestQuizScreen us)
read -r change_learn_us _ < <(logic BM_ScreenChange/0 us)
read -r change_quiz_us _ < <(logic BM_ScreenChange/1 us)
read -r load_ms _ < <(logic BM_LoadAllData ms)
row "Logic: one frame, busiest learn screen ($learn_screen, revealing)" "$learn_us us" "< 10 us" \
  "$(meets "$learn_us" "<" 10)"
row "Logic: one frame, busiest quiz screen ($quiz_screen, a piece dragged)" "$quiz_us us" \
  "< 10 us" "$(meets "$quiz_us" "<" 10)"
row "Logic: a screen change, learn / quiz" "$change_learn_us / $change_quiz_us us" "-" "-"
row "Loading all data (screens, tables, checks)" "$load_ms ms" "-" "-"

# --- 3. Memory over a tour of every screen ---
echo "tour of every screen in the app, $tour_steps step(s) each ..." >&2
l=$(app_bench WORDGARDEN_BENCH_TOUR="$tour_steps")
peak=$(field peak_rss_kb "$l")
row "App: peak memory over a tour of all 1,247 screens ($tour_steps step(s) each, $(field size "$l"))" \
  "$(mb_kb "$peak") MB" "< 60 MB" "$(meets "$(mb_kb "$peak")" "<" 60)"
bound=$(field texture_bound "$l")
held=$(field texture_bytes "$l")
row "  texture cache: held at the end / its bound; rasters made" \
  "$(mb_kb $((held / 1024))) / $(mb_kb $((bound / 1024))) MB; $(field rasterised "$l")" \
  "within the bound" "$(meets "$held" "<=" "$bound")"
sound=$(field sound_cache_bytes "$l")
sound_bound=$(field sound_cache_bound "$l")
sound_bound=${sound_bound:-$((4 << 20))}
playing=$(field sound_playing_bytes "$l")
row "  sound cache: held at the end / its bound; clips; copies playing" \
  "$(mb_kb $((${sound:-0} / 1024))) / $(mb_kb $((sound_bound / 1024))) MB; $(field sound_clips "$l"); $(mb_kb $((${playing:-0} / 1024))) MB" \
  "within the bound" "$(meets "${sound:-0}" "<=" "$sound_bound")"
open_ms=$(field open_ms "$l")
open_max=${open_ms##*/}
row "  screen change to its first frame, median/p99/max" "$open_ms ms" \
  "< 33 ms (one frame missed at most)" "$(meets "$open_max" "<" 33.3)"
row "  a sound's play (decoding on a cache miss), median/p99/max" "$(field play_ms "$l") ms" "-" "-"

if [[ $quick != 1 ]]; then
  # The window at 80 % of a 2400x1350 screen has the design area of a full-HD screen in full
  # screen: 1728x1080.
  echo "the tour again in a full-HD design area ..." >&2
  new_xvfb 2400x1350
  l=$(DISPLAY=$NEW_DISPLAY app_bench WORDGARDEN_BENCH_TOUR="$tour_steps")
  peak=$(field peak_rss_kb "$l")
  row "App: the same tour in a full-HD design area ($(field size "$l"))" "$(mb_kb "$peak") MB" \
    "< 60 MB" "$(meets "$(mb_kb "$peak")" "<" 60)"
  open_ms=$(field open_ms "$l")
  row "  screen change to its first frame there, median/p99/max" "$open_ms ms" \
    "< 33 ms (one frame missed at most)" "$(meets "${open_ms##*/}" "<" 33.3)"
  stop_xvfbs
  start_xvfb
fi

# --- 4. Assets ---
assets_bytes=$(du -sb "$root/assets" | cut -f1)
assets_mb=$(awk -v b="$assets_bytes" 'BEGIN {printf "%.1f", b / 1e6}')
parts=$(for d in sounds pictures fonts screens.json; do
  printf '%s %s, ' "$d" "$(du -sb "$root/assets/$d" | awk '{printf "%.1f", $1 / 1e6}')"
done
other=$(du -sb --exclude=sounds --exclude=pictures --exclude=fonts --exclude=screens.json \
  "$root/assets" | awk '{printf "%.2f", $1 / 1e6}')
printf 'the rest %s, ' "$other")
row "Assets on disk (${parts%, } MB)" "$assets_mb MB" "< 10 MB" "$(meets "$assets_mb" "<" 10)"

# --- 5. Audio output ---
echo "audio ..." >&2
audio_row() {
  local l=$1 label=$2
  local driver rate frames
  driver=$(field audio_driver "$l")
  if [[ $driver == none ]]; then
    row "Audio, $label" "no device: the app runs silently" "-" "-"
    return
  fi
  rate=$(field audio_rate "$l")
  frames=$(field audio_buffer_frames "$l")
  row "Audio, $label: rate, buffer, its length, mixing period" \
    "$rate Hz, $frames frames, $(awk -v f="$frames" -v r="$rate" 'BEGIN {printf "%.1f", f * 1000 / r}') ms, $(field audio_period_ms "$l") ms" \
    "-" "-"
}
audio_row "$(BENCH_AUDIO="" app_bench WORDGARDEN_BENCH_STEPS=60)" "this machine's default driver"
audio_row "$(app_bench WORDGARDEN_BENCH_STEPS=60)" "SDL's dummy driver"

# --- 6. The runner's tour ---
echo "runner tour ..." >&2
tour=$("$build/tour_bench")
fps=$(sed -n 's/.*: \([0-9]*\) frames\/s$/\1/p' <<<"$tour")
row "Runner: full tour (reveals to their end, quizzes solved): $(sed -n 's/^runner tour: \([0-9]*\) screens, \([0-9]*\) frames.*/\2 frames/p' <<<"$tour")" \
  "$fps frames/s" "> 60 (faster than the app)" "$(meets "$fps" ">" 60)"

# --- 7. Power ---
echo "power: 15 s from start ..." >&2
l=$(app_bench WORDGARDEN_BENCH_STEPS=900)
cpu_start=$(field cpu_s "$l")
row "App: CPU in its first 15 s (intro, then the main menu)" "$cpu_start s" "< 1 s" \
  "$(meets "$cpu_start" "<" 1)"
echo "power: a six-letter reveal, then 15 s at rest ..." >&2
l=$(app_bench WORDGARDEN_BENCH_START=rmsixwords1 WORDGARDEN_BENCH_MARK=600 WORDGARDEN_BENCH_STEPS=1500)
cpu_rest=$(field cpu_since_mark_s "$l")
row "App: CPU per 15 s at rest on a finished learn screen (rmsixwords1)" "$cpu_rest s" "< 0.2 s" \
  "$(meets "$cpu_rest" "<" 0.2)"
frames=$(field frames "$l")
late=$(field late "$l")
row "App: late frames while rmsixwords1 reveals its tiles (of $frames)" \
  "$late ($(awk -v a="$late" -v b="$frames" 'BEGIN {printf "%.1f", b ? 100 * a / b : 0}') %)" \
  "0" "$(meets "$late" "==" 0)"
row "  frame latency (step due to present), median/p99/max" "$(field latency_ms "$l") ms" \
  "< 16.7 ms" "$(meets "$(field latency_ms "$l" | cut -d/ -f3)" "<" 16.7)"
row "  draw, present, median/p99/max" "$(field draw_ms "$l"), $(field present_ms "$l") ms" "-" "-"
row "  interval between presents in motion, median/p99/max ($(field long_gaps "$l") over 16.7 ms)" \
  "$(field gap_ms "$l") ms" "-" "-"

# --- The table ---
echo
echo "Word Garden, $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores, load average $load_before at the start" \
  "and $(cut -d' ' -f1-3 /proc/loadavg) at the end; renderer $(field renderer "$l")"
printf '%-96s %-34s %-24s %s\n' "figure" "measured" "goal" "met"
printf '%s\n' "$(printf '%.0s-' $(seq 164))"
for r in "${rows[@]}"; do
  IFS='|' read -r fig val goal ok <<<"$r"
  printf '%-96s %-34s %-24s %s\n' "$fig" "$val" "$goal" "$ok"
done

# --- The tour and motion at three window sizes, each on an X server of its size ---
echo
echo "window sizes: the tour and rmsixwords1's reveal in windows of 1382x864, 2560x1600, 3840x2160 ..." >&2
stop_xvfbs
TOUR_STEPS=$tour_steps bash "$here/sizes.sh" 1 "$APP"
start_xvfb

if [[ ${PEER:-1} != 0 ]]; then
  echo
  BENCH_OWN_DISPLAY=0 bash "$here/peer.sh" "$build"
fi

if [[ ${FLOOR:-1} != 0 ]]; then
  echo
  BENCH_OWN_DISPLAY=0 bash "$here/floor.sh" "$build"
fi
