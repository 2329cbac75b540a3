#!/usr/bin/env bash
# What the start-up file checks cost beside other ways to the same answer, and what reading
# and parsing the largest JSON file costs (bench/floor/check_costs.cpp): each way in a process
# of its own, with the files in the page cache and with the page cache dropped before each run
# (needs root; it drops the whole machine's cache). Prints the median and spread of each.
#
#   bash bench/floor_checks.sh [BUILD_DIR]   default build dir: build-bench
#   RUNS=N   runs of each way, default 9; COLD=0 leaves out the cold runs
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"

runs=${RUNS:-9}
[[ -f $build/CMakeCache.txt ]] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWG_BENCH=ON >/dev/null
cmake --build "$build" --target wordgarden-check-costs wg_media_pack >/dev/null
work=$(mktemp -d)
# The pack in the build folder, beside the assets on the machine this was written on.
pack=$build/check-costs.pack
trap 'rm -rf "$work" "$pack" "$pack.files" "$pack.dirs"' EXIT
"$build/wordgarden-check-costs" "$root/assets" make-pack "$pack"

ways=(app app1 stat dir pack media json parse)
temps=(warm)
[[ ${COLD:-1} == 0 ]] || temps+=(cold)
for temp in "${temps[@]}"; do
  for i in $(seq "$runs"); do
    echo "checks: $temp, run $i of $runs ..." >&2
    for way in "${ways[@]}"; do
      if [[ $temp == cold ]]; then
        sync
        echo 3 >/proc/sys/vm/drop_caches
      fi
      # The pack's way reads the build's assets, which hold media.pack.
      assets=$root/assets
      [[ $way != media ]] || assets=$build/assets
      "$build/wordgarden-check-costs" "$assets" "$way" "$pack" |
        sed -n 's/.*ms=\([0-9.]*\).*/\1/p' >>"$work/$temp.$way"
    done
  done
done

echo
echo "start-up file checks: $(sed -n 1p <("$build/wordgarden-check-costs" "$root/assets" dir "$pack") |
  sed 's/way=dir //;s/ ms=.*//'), medians (min-max) of $runs runs, ms," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-58s %-22s %s\n' "way" "page cache warm" "page cache dropped"
describe() {
  case $1 in
    app) echo "the app's (SdlFiles::ends, first_failure's threads)" ;;
    app1) echo "the app's, on one thread" ;;
    stat) echo "one stat a file" ;;
    dir) echo "one read of each folder's names" ;;
    pack) echo "one file holding every picture and sound, read whole" ;;
    media) echo "the app's with media.pack (open, fstat, index read)" ;;
    json) echo "screens.json read (through SDL)" ;;
    parse) echo "screens.json read and parsed (simdjson DOM)" ;;
  esac
}
for way in "${ways[@]}"; do
  cells=()
  for temp in warm cold; do
    f=$work/$temp.$way
    if [[ -s $f ]]; then
      cells+=("$(median <"$f") ($(sort -g "$f" | head -1)-$(sort -g "$f" | tail -1))")
    else
      cells+=("-")
    fi
  done
  printf '%-58s %-22s %s\n' "$(describe "$way")" "${cells[0]}" "${cells[1]}"
done
