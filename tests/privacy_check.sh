#!/usr/bin/env bash
# Runs the app with its real video and audio drivers in a window under Xvfb, each time with a
# fresh HOME, under strace, and fails if it opens a network socket, creates, opens for writing,
# links, renames or removes any file or folder, or starts any program. Twice: with no sound
# server and no session bus (the star is pressed there, and the one program allowed is the
# system's address opener, a stand-in here; the app's standard error then holds only its own
# lines), then beside a running pulseaudio and beside a running PipeWire (each when
# installed), whose sound the app must then use.
#   privacy_check.sh APP        (KEEP=1: keep the traces, and print their folder)
set -euo pipefail
app=$(realpath "$1")
for tool in Xvfb strace xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it on fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
display=":$(cat "$work/display")"

# The system's address opener, standing in: it notes its arguments and succeeds.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/opened"
EOF
chmod +x "$work/bin/xdg-open"

# Clicks the star (the rate button, at 1505,95 of the 1600x1000 design) in the letterboxed
# window, once the main menu is open.
press_star() {
  local win geometry w h scale x y
  win=$(DISPLAY=$display xdotool search --sync --onlyvisible --name '^Word Garden$' | head -1)
  sleep 4  # the intro's 150 frames, with room to spare
  geometry=$(DISPLAY=$display xdotool getwindowgeometry --shell "$win")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  read -r x y < <(awk -v w="$w" -v h="$h" 'BEGIN {
    s = w / 1600 < h / 1000 ? w / 1600 : h / 1000
    printf "%d %d\n", (w - 1600 * s) / 2 + 1505 * s, (h - 1000 * s) / 2 + 95 * s }')
  DISPLAY=$display xdotool mousemove --window "$win" "$x" "$y" click 1
}

# Runs the app for a few seconds in the environment given (env arguments) and checks the trace.
# A trace file per process; the address opener's process is the system's, not the app's.
check_run() {
  local name=$1 star=$2
  shift 2
  local trace="$work/$name/trace"
  mkdir -p "$work/$name"
  # A sanitizer build's leak checker cannot run under strace and says so: it is left off.
  env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u DBUS_SESSION_BUS_ADDRESS -u PULSE_SERVER \
    -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$work/bin:$PATH" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
    timeout -k 5 -s INT 8 strace -ff -qq -o "$trace" \
    -e "trace=socket,connect,open,openat,creat,mkdir,mkdirat,symlink,symlinkat,link,linkat,$(
    )rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,execve" \
    "$app" >/dev/null 2>"$work/$name/stderr" &
  local run=$!
  if [ "$star" = star ]; then press_star; fi
  local bad=0 status=0 app_traces=() f
  wait "$run" || status=$?
  if [ "$status" -eq 137 ]; then echo "$name: the app did not end within 5 s of an interrupt"; bad=1; fi
  for f in "$trace".*; do
    if grep -q "^execve(\"$work/bin/xdg-open\"" "$f"; then continue; fi
    app_traces+=("$f")
  done
  grep -qs 'openat' "${app_traces[@]}" || { echo "$name: strace saw nothing"; return 1; }
  # Only calls that succeeded count; one that failed wrote nothing.
  local done_calls
  done_calls=$(cat "${app_traces[@]}" | grep -v '= -1 ' || true)
  if grep -E '^socket\((AF_INET|AF_INET6|AF_PACKET)' <<<"$done_calls"; then
    echo "$name: the app opened a network socket"; bad=1
  fi
  if grep -E '^(open|openat)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)' <<<"$done_calls" |
      grep -vE '"/dev/|"/proc/|"/sys/'; then
    echo "$name: the app opened a file for writing"; bad=1
  fi
  if grep -E '^(creat|mkdir|mkdirat|symlink|symlinkat|link|linkat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate)\(' <<<"$done_calls"; then
    echo "$name: the app created, linked, renamed or removed a file or folder"; bad=1
  fi
  # Every execve, even one that failed: a program the app tried to start (dbus-launch, say).
  local starts
  starts=$(cat "${app_traces[@]}" | grep '^execve(' | grep -vF "execve(\"$app\"" || true)
  if [ -n "$starts" ]; then
    echo "$name: the app started a program"; echo "$starts" | cut -c1-200; bad=1
  fi
  if [ -n "$(find "$HOME_DIR" -mindepth 1 -newer "$work/stamp" -print -quit)" ]; then
    echo "$name: files appeared in HOME:"; find "$HOME_DIR" -mindepth 1 -newer "$work/stamp"
    bad=1
  fi
  return $bad
}

bad=0

# No sound server, no session bus; the star pressed.
HOME_DIR="$work/home-silent"
mkdir -p "$HOME_DIR"
touch "$work/stamp"  # the time from which HOME must stay as it is
check_run silent star HOME="$HOME_DIR" || bad=1
if ! grep -qs '^https://' "$work/opened"; then
  echo "silent: the star did not open the store page"; bad=1
fi
# With no sound server (and here no sound card), the app says in one line of its own that it
# runs silently; no library prints lines of its own (ALSA does, a dozen per device it tries).
if grep -v -e '^wordgarden: ' -e '^ads: ' "$work/silent/stderr"; then
  echo "silent: lines on standard error that are not the app's own (above)"; bad=1
fi
if [ "$(grep -c 'sound' "$work/silent/stderr")" -gt 1 ]; then
  echo "silent: more than one line about sound:"; cat "$work/silent/stderr"; bad=1
fi

# Beside a running sound server, with its own runtime folder and HOME, as on a desktop; the
# server's own files are made before the app starts.
if command -v pulseaudio >/dev/null; then
  HOME_DIR="$work/home-sound"
  runtime="$work/runtime"
  mkdir -p "$HOME_DIR" "$runtime"
  chmod 700 "$runtime"
  HOME="$HOME_DIR" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L module-null-sink -L module-native-protocol-unix >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$runtime/pulse/native" ] && break; sleep 0.1; done
  sleep 0.5
  touch "$work/stamp"
  check_run sound nostar HOME="$HOME_DIR" XDG_RUNTIME_DIR="$runtime" || bad=1
  if grep -q 'no sound' "$work/sound/stderr"; then
    echo "sound: the app did not use the running sound server:"; cat "$work/sound/stderr"
    bad=1
  fi
else
  echo "pulseaudio is not installed: the run beside it is left out"
fi

# Beside PipeWire with its PulseAudio server and its session manager, as on most desktops now;
# they keep their own HOME, and the app's has no PulseAudio cookie (PipeWire makes none), which
# libpulse would make.
if command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
    command -v wireplumber >/dev/null && command -v dbus-daemon >/dev/null &&
    command -v pactl >/dev/null; then
  HOME_DIR="$work/home-pipewire"
  runtime="$work/pipewire-runtime"
  mkdir -p "$HOME_DIR" "$runtime" "$work/pipewire-home"
  chmod 700 "$runtime"
  # The session manager's bus, for it alone.
  bus=$(HOME="$work/pipewire-home" dbus-daemon --session --fork --print-address=1 \
    --print-pid=3 3>"$work/bus.pid" | head -1)
  pids+=("$(cat "$work/bus.pid")")
  for server in pipewire pipewire-pulse wireplumber; do
    HOME="$work/pipewire-home" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$bus" \
      "$server" >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
  done
  for _ in $(seq 50); do [ -S "$runtime/pulse/native" ] && break; sleep 0.1; done
  HOME="$work/pipewire-home" XDG_RUNTIME_DIR="$runtime" \
    pactl load-module module-null-sink sink_name=privacy_check >/dev/null
  sleep 0.5
  touch "$work/stamp"
  check_run pipewire nostar HOME="$HOME_DIR" XDG_RUNTIME_DIR="$runtime" || bad=1
  if grep -q 'no sound' "$work/pipewire/stderr"; then
    echo "pipewire: the app did not use the running sound server:"
    cat "$work/pipewire/stderr"
    bad=1
  fi
else
  echo "pipewire, pipewire-pulse, wireplumber, dbus-daemon or pactl is not installed:" \
    "the run beside PipeWire is left out"
fi
exit $bad
