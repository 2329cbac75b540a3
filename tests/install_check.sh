#!/usr/bin/env bash
# tests/install_check.sh BUILD_DIR: installs the build to a temporary prefix, checks the files
# a desktop expects (desktop entry, metainfo, icons, licences), then starts the installed app
# through PATH from / with a bare environment, once in place and once after moving the prefix.
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.wordgarden.WordGarden
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }

# Only the app is installed, with its data beside it.
[ "$(ls "$prefix/bin")" = wordgarden ] || fail "bin/ holds more than the app: $(ls "$prefix/bin")"
[ -x "$prefix/bin/wordgarden" ] || fail "bin/wordgarden is not executable"
data=$prefix/share/wordgarden
for f in app.data screens.json settings.json content/menus.json fonts/Andika-Regular.ttf \
         icon/wordgarden.png media.pack; do
  [ -f "$data/$f" ] || fail "missing data: share/wordgarden/$f"
done
# The pictures and sounds are in the pack alone, and it is the build's.
for d in pictures sounds; do
  [ ! -e "$data/$d" ] || fail "share/wordgarden/$d is installed beside the pack"
done
cmp -s "$data/media.pack" "$build/assets/media.pack" || fail "share/wordgarden/media.pack is not the build's"
cmp -s "$data/app.data" "$build/assets/app.data" || fail "share/wordgarden/app.data is not the build's"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry refused"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" ||
  { cat "$tmp/as.log"; fail "metainfo refused"; }

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "missing the scalable icon"
png_size() {  # prints WIDTHxHEIGHT from a PNG's header
  od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}
for size in 16 24 32 48 64 128 256 512; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "missing icon ${size}x${size}"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "icon ${size}x${size} is $(png_size "$png")"
done
for f in copyright ATTRIBUTION.md changelog.Debian.gz; do
  [ -f "$prefix/share/doc/wordgarden/$f" ] || fail "missing share/doc/wordgarden/$f"
done

# Starts the app found through PATH=BIN from /, with nothing else in its environment but a
# scratch home, the dummy drivers and the sanitizers' options of a sanitizer build.
start_app() {
  local bin=$1 log=$2
  local pass=()
  for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!v:-}" ] && pass+=("$v=${!v}")
  done
  mkdir -p "$tmp/home"
  (cd / && exec env -i HOME="$tmp/home" PATH="$bin" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "${pass[@]}" wordgarden >"$log" 2>&1) &
  pids+=($!)
}

# The app must still be running after 3 s (it exits 1 at once when it cannot find or load
# its data), then end with 0 when told to quit: SIGTERM, which SDL turns into a quit (a
# background job of a script ignores SIGINT).
check_runs() {
  local bin=$1 where=$2 log=$tmp/app.log
  start_app "$bin" "$log"
  local pid=${pids[-1]}
  sleep 3
  kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "$where: the app did not keep running"; }
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$log"; fail "$where: exit status $status after SIGTERM"; }
  echo "$where: the app ran from $bin"
}

check_runs "$prefix/bin" "installed"
mv "$prefix" "$tmp/moved"
check_runs "$tmp/moved/bin" "moved"

# Without its data the app stops at once and names where it looked.
mv "$tmp/moved/share/wordgarden" "$tmp/data-away"
start_app "$tmp/moved/bin" "$tmp/nodata.log"
status=0
wait "${pids[-1]}" || status=$?
[ "$status" -eq 1 ] || fail "without data: exit status $status, not 1"
grep -q "share/wordgarden" "$tmp/nodata.log" || { cat "$tmp/nodata.log"; fail "without data: the message does not say where it looked"; }
echo "without data: $(cat "$tmp/nodata.log")"
