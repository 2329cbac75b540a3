#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]: builds the libFuzzer targets with clang in build-fuzz and runs each for
# SECONDS (default 30), starting from the seed corpora in fuzz/corpus/. Fails if any target
# crashes, leaks, trips a sanitizer or its own check; the input that did it is left in
# build-fuzz/artifacts/. New inputs found go to build-fuzz/corpus/, never to fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
targets=(screen_data compact_data settings script notification media_header)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWG_FUZZ=ON -DWG_APP=OFF -DWG_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}" wordgarden-datapack
# The compact data's seed is the one the JSON makes (a generated file, so not in fuzz/corpus/).
mkdir -p build-fuzz/corpus/compact_data fuzz/corpus/compact_data
build-fuzz/wordgarden-datapack --out build-fuzz/corpus/compact_data/app.data

mkdir -p build-fuzz/artifacts
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/fuzz_$t.log"
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "build-fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
       -dict="fuzz/dicts/$t.dict" -artifact_prefix="build-fuzz/artifacts/$t-" \
       "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: $runs executions in $seconds s, no fault"
  else
    echo "fuzz_$t: FAULT, see $log:"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
