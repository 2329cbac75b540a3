#!/usr/bin/env bash
# When the app's peak resident memory is reached, and what is resident then: each program is
# started under bench/watch/rss_trace, which reads /proc/PID/status every few ms over its first
# seconds (VmRSS and its anonymous, file and shared parts, and VmHWM); starts interleaved
# between the builds given, one line each: the high-water mark, the ms after exec it was
# reached, and the parts at the highest sample, in KiB.
#
#   bash bench/peak_moment.sh BUILD_DIR [OTHER_BUILD_DIR...]   builds built already
#   RUNS=N        starts of each, default 3
#   SECONDS_=S    how long each is watched, default 6 (the main menu shows at 2.5 s)
#   EVERY_MS=MS   the sampling step, default 2
#   TRACE_DIR=D   every sample of each start written there, one file a start
#   BENCH_AUDIO   SDL's audio driver, default dummy (an audio device that is open)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=bench/lib.sh
source "$here/lib.sh"
(($# > 0)) || { echo "usage: bash bench/peak_moment.sh BUILD_DIR [OTHER_BUILD_DIR...]" >&2; exit 2; }
runs=${RUNS:-3}
tool=$1/rss_trace
[[ -x $tool ]] || g++ -O2 -std=c++20 "$here/watch/rss_trace.cpp" -o "$tool"
[[ -n ${DISPLAY:-} && ${BENCH_OWN_DISPLAY:-1} == 0 ]] || start_xvfb
[[ -z ${TRACE_DIR:-} ]] || mkdir -p "$TRACE_DIR"
for i in $(seq "$runs"); do
  for b in "$@"; do
    trace=()
    [[ -z ${TRACE_DIR:-} ]] || trace=(--trace "$TRACE_DIR/$(cd "$b" && pwd | tr / _)-$i.txt")
    echo "$b start $i: $(env SDL_AUDIODRIVER="${BENCH_AUDIO-dummy}" "$tool" --seconds "${SECONDS_:-6}" \
      --every-ms "${EVERY_MS:-2}" "${trace[@]}" "$b/wordgarden" 2>/dev/null)"
  done
done
