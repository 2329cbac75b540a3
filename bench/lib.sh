# Helpers for the measuring scripts in bench/ (sourced, not run): a private X server, the
# app's benchmark mode, reading its figures, and watching another program's window.

XVFB_PIDS=()

# Stops every X server these scripts started.
stop_xvfbs() {
  local p
  for p in "${XVFB_PIDS[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null || true
  done
  XVFB_PIDS=()
}

# Starts an Xvfb screen of GEOMETRY (WxH) on the first free display from :90 and sets
# NEW_DISPLAY to it; it is stopped when the calling script exits.
new_xvfb() {
  local n i pid
  for n in $(seq 90 130); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        XVFB_PIDS+=("$pid")
        trap stop_xvfbs EXIT
        NEW_DISPLAY=":$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$pid" 2>/dev/null
  done
  echo "bench: cannot start Xvfb" >&2
  return 1
}

# A 1920x1080 X server of our own for everything that follows: DISPLAY is set to it.
start_xvfb() {
  new_xvfb 1920x1080 && export DISPLAY=$NEW_DISPLAY
}

# Runs the app in its benchmark mode with the given VAR=VALUE settings and prints its closing
# line of figures, with launch=NS (the wall clock just before it started) and first=NS (when
# its first frame was presented) put in front.
app_bench() {
  local launch out
  launch=$(date +%s%N)
  out=$(env SDL_AUDIODRIVER="${BENCH_AUDIO-dummy}" WORDGARDEN_BENCH=1 "$@" "$APP" 2>&1 >/dev/null)
  local first
  first=$(sed -n 's/^wordgarden-bench first-frame unix_ns=//p' <<<"$out")
  echo "launch=$launch first=${first:-0} $(grep '^wordgarden-bench renderer=' <<<"$out")"
}

# The value of KEY in a line of KEY=VALUE fields.
field() {
  local key=$1 line=$2
  sed -n "s/.*[[:space:]]$key=\([^[:space:]]*\).*/\1/p;s/^$key=\([^[:space:]]*\).*/\1/p" <<<"$line" |
    head -1
}

# The median of the numbers given, one a line on standard input.
median() {
  sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
    else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# CPU seconds (user and system) that process PID has used so far.
cpu_seconds() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 1
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}'
}

# The process's peak resident memory in kB.
peak_kb() {
  awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null
}

# Waits until process PID has a window on the display that is mapped and shows more than one
# colour; prints the wall clock then (ns), or nothing after `limit` seconds.
first_picture() {
  local pid=$1 limit=${2:-30} deadline wid
  deadline=$(($(date +%s) + limit))
  while (($(date +%s) < deadline)); do
    kill -0 "$pid" 2>/dev/null || return 1
    for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      if xwd -silent -id "$wid" 2>/dev/null | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
if len(d) < 100: sys.exit(1)
header, ncolours = struct.unpack(">I", d[0:4])[0], struct.unpack(">I", d[76:80])[0]
px = d[header + 12 * ncolours:]
sys.exit(0 if len(px) >= 8 and px != px[:4] * (len(px) // 4) else 1)'; then
        date +%s%N
        return 0
      fi
    done
  done
  return 1
}

# kB as MB with one decimal; "-" stays.
mb_kb() {
  awk -v k="$1" 'BEGIN {if (k == "-" || k == "") print "-"; else printf "%.1f", k / 1024}'
}

# Milliseconds from ns A to ns B.
ms_between() {
  awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f", (b - a) / 1e6}'
}
