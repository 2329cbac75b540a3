#!/usr/bin/env bash
# Hammers the app in a private X server for MINUTES (default 10) with seeded random input: taps,
# drags, keys (F11, Escape, Back's neighbours), window resizes and unmap/map (a minimise and
# restore without a window manager). Every second it samples the app's memory, threads and open
# files; at the end it asks the app to quit and prints the figures. A tap on the door quits the
# app with 0 and it is started again. Fails if the app ends any other way, does not quit with 0
# when asked, or its memory keeps growing (the last minute's peak more than 20 MB over the
# first minute's; samples of every run of the app together).
#
# Usage: bench/hammer.sh [BUILD_DIR] [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
minutes=${2:-10}
seed=${3:-1}
APP="$build/wordgarden"
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "hammer: $tool is needed" >&2; exit 2; }
done
[[ -x $APP ]] || { echo "hammer: no $APP (build it first)" >&2; exit 2; }
# shellcheck source=bench/lib.sh
source bench/lib.sh
new_xvfb 1920x1080
export DISPLAY=$NEW_DISPLAY

# Starts the app and sets app and win to its process and window.
start_app() {
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy} "$APP" >>/tmp/hammer-app.$$ 2>&1 &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | head -n 1 || true)
    [[ -n $win ]] && return 0
    sleep 0.1
  done
  echo "hammer: the app showed no window" >&2
  kill "$app"
  exit 1
}
start_app
restarts=0

RANDOM=$seed
samples=() # "second rss_kb threads fds"
end=$((SECONDS + minutes * 60))
next_sample=$SECONDS
counts=(0 0 0 0 0)
w=1382
h=864
while ((SECONDS < end)); do
  if ! kill -0 "$app" 2>/dev/null; then
    # A tap on the door ends the app with 0, as it should: start it again. Anything else fails.
    wait "$app" && code=0 || code=$?
    if ((code != 0)); then
      echo "hammer: the app ended with $code"
      grep -v '^ads: ' /tmp/hammer-app.$$ | tail -n 20
      exit 1
    fi
    restarts=$((restarts + 1))
    start_app
    w=1382
    h=864
  fi
  x=$((RANDOM % w))
  y=$((RANDOM % h))
  case $((RANDOM % 100)) in
  [0-5][0-9]) # a tap
    xdotool mousemove --window "$win" "$x" "$y" click 1 2>/dev/null || true
    counts[0]=$((counts[0] + 1)) ;;
  [6-8][0-9]) # a drag in a few steps
    xdotool mousemove --window "$win" "$x" "$y" mousedown 1 2>/dev/null || true
    for _ in 1 2 3 4; do
      xdotool mousemove --window "$win" $((RANDOM % w)) $((RANDOM % h)) 2>/dev/null || true
    done
    xdotool mouseup 1 2>/dev/null || true
    counts[1]=$((counts[1] + 1)) ;;
  9[0-4]) # a key
    keys=(F11 Escape space Return a BackSpace)
    xdotool key --window "$win" "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
    counts[2]=$((counts[2] + 1)) ;;
  9[5-7]) # a resize
    w=$((320 + RANDOM % 1600))
    h=$((240 + RANDOM % 840))
    xdotool windowsize "$win" "$w" "$h" 2>/dev/null || true
    counts[3]=$((counts[3] + 1)) ;;
  *) # unmapped a moment, then mapped again
    xdotool windowunmap "$win" 2>/dev/null || true
    sleep 0.3
    xdotool windowmap "$win" 2>/dev/null || true
    counts[4]=$((counts[4] + 1)) ;;
  esac
  sleep 0.0$((RANDOM % 5))
  if ((SECONDS >= next_sample)); then
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0)
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0)
    fds=$(find "/proc/$app/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    [[ -n $rss && -n $threads ]] && samples+=("$SECONDS $rss $threads $fds")
    next_sample=$((SECONDS + 1))
  fi
done

kill -TERM "$app"
status=0
for _ in $(seq 30); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "hammer: the app did not quit within 3 s of SIGTERM"
  kill -KILL "$app"
  status=1
fi
wait "$app" && code=0 || code=$?
((code == 0)) || { echo "hammer: the app quit with $code"; status=1; }

printf '%s\n' "${samples[@]}" | awk -v m="$minutes" -v seed="$seed" \
  -v taps="${counts[0]}" -v drags="${counts[1]}" -v keys="${counts[2]}" \
  -v resizes="${counts[3]}" -v maps="${counts[4]}" -v restarts="$restarts" '
  { t = $1 - t0; if (NR == 1) { t0 = $1; t = 0 }
    if (t < 60 && $2 > first) first = $2
    if (t >= m * 60 - 60 && $2 > last) last = $2
    if ($2 > peak) peak = $2
    if (NR == 1 || $3 < tmin) tmin = $3; if ($3 > tmax) tmax = $3
    if (NR == 1 || $4 < fmin) fmin = $4; if ($4 > fmax) fmax = $4 }
  END {
    printf "hammer: %d min, seed %d: %d taps, %d drags, %d keys, %d resizes, %d unmap/map; %d quits by the door\n",
      m, seed, taps, drags, keys, resizes, maps, restarts
    printf "hammer: RSS peak %.1f MB (first minute %.1f, last minute %.1f); threads %d-%d; open files %d-%d\n",
      peak / 1024, first / 1024, last / 1024, tmin, tmax, fmin, fmax
    if (last > first + 20480) { print "hammer: memory grew"; exit 1 } }' || status=1
rm -f /tmp/hammer-app.$$
((status == 0)) && echo "hammer: the app stayed up and quit with 0"
exit $status
