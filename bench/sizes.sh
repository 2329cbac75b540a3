#!/usr/bin/env bash
# The tour and motion figures at three window sizes: 1382x864 (the first window on a 1920x1080
# display), 2560x1600 (a tablet) and 3840x2160 (a 4K monitor), each in an X server of that
# screen size. With several programs, their runs are interleaved round by round, so that a
# busy host weighs on each alike; each figure is the median over the rounds.
#
#   bash bench/sizes.sh [ROUNDS] APP [APP...]     APP: a wordgarden-bench program
#   TOUR_STEPS=N   steps a screen in the tour (default 5)
#   SIZES="WxH..." the window sizes (default the three above)
#
# Prints one line a program and size: late frames in motion (rmsixwords1's reveal), draw and
# present ms (median/p99) there, peak memory over the tour and the screen change p99 in it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench/lib.sh
source "$here/lib.sh"
rounds=${1:?rounds}
shift
apps=("$@")
tour_steps=${TOUR_STEPS:-5}
read -r -a sizes <<<"${SIZES:-1382x864 2560x1600 3840x2160}"
declare -A late draw present peak open

# The program's path from its third last folder on.
label() { awk -F/ '{n = NF; print (n >= 3 ? $(n - 2) "/" : "") (n >= 2 ? $(n - 1) "/" : "") $n}' <<<"$1"; }

# p50 and p99 of the "median/p99/max" field, as "p50/p99".
two() { cut -d/ -f1-2 <<<"$1"; }

for size in "${sizes[@]}"; do
  new_xvfb "$size"
  for round in $(seq "$rounds"); do
    for i in "${!apps[@]}"; do
      export APP=${apps[$i]}
      echo "  $size round $round: ${apps[$i]}" >&2
      l=$(DISPLAY=$NEW_DISPLAY app_bench WORDGARDEN_BENCH_WINDOW="$size" \
        WORDGARDEN_BENCH_START=rmsixwords1 WORDGARDEN_BENCH_STEPS=420)
      [[ $(field size "$l") == "$size" ]] || { echo "bench: the window is $(field size "$l"), not $size" >&2; exit 1; }
      late[$i,$size]+="$(field late "$l")/$(field frames "$l") "
      draw[$i,$size]+="$(two "$(field draw_ms "$l")") "
      present[$i,$size]+="$(two "$(field present_ms "$l")") "
      l=$(DISPLAY=$NEW_DISPLAY app_bench WORDGARDEN_BENCH_WINDOW="$size" \
        WORDGARDEN_BENCH_TOUR="$tour_steps")
      peak[$i,$size]+="$(mb_kb "$(field peak_rss_kb "$l")") "
      open[$i,$size]+="$(field open_ms "$l" | cut -d/ -f2) "
    done
  done
  stop_xvfbs
done

# The median of each slash-separated column of the words given.
med() {
  python3 -c '
import sys, statistics
rows = [w.split("/") for w in sys.argv[1:]]
print("/".join("%g" % statistics.median(float(r[i]) for r in rows) for i in range(len(rows[0]))))
' $1
}
printf '%-44s %-10s %-16s %-16s %-16s %-12s %s\n' program window "late in motion" "draw ms p50/p99" \
  "present p50/p99" "tour peak MB" "screen change p99 ms"
for size in "${sizes[@]}"; do
  for i in "${!apps[@]}"; do
    printf '%-44s %-10s %-16s %-16s %-16s %-12s %s\n' "$(label "${apps[$i]}")" "$size" \
      "$(med "${late[$i,$size]}")" "$(med "${draw[$i,$size]}")" "$(med "${present[$i,$size]}")" \
      "$(med "${peak[$i,$size]}")" "$(med "${open[$i,$size]}")"
  done
done
echo "(medians of $rounds interleaved rounds; every round's figures below)"
for size in "${sizes[@]}"; do
  for i in "${!apps[@]}"; do
    echo "  ${apps[$i]} $size: late ${late[$i,$size]}| draw ${draw[$i,$size]}| peak ${peak[$i,$size]}| change p99 ${open[$i,$size]}"
  done
done
