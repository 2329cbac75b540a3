#!/usr/bin/env bash
# Time from process start to the first screen open in the scenario runner (frame 0 only),
# averaged over runs, and its peak memory.
set -euo pipefail
build=${1:-build}
runs=${RUNS:-20}
sim="$build/wordgarden-sim"
total=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$sim" --frames 0 >/dev/null
  end=$(date +%s%N)
  total=$((total + end - start))
done
echo "runner: start to first screen open: $((total / runs / 1000)) us (mean of $runs)"
/usr/bin/time -f "runner: peak memory %M KB" "$sim" --frames 0 >/dev/null
