#!/usr/bin/env bash
# Fuzzes the readers with libFuzzer for a given time each (default 60 s) and prints
# the executions and findings of each. Installs clang when missing. Findings are
# saved under build-fuzz/findings/<harness>/; copy one into fuzz/corpus/<harness>/
# once it is mended, so CTest replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
  apt-get update -qq && apt-get install -y -qq clang >/dev/null
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUILLAMET_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
for name in ingredients recipes numbers; do
  work="build-fuzz/work/$name"
  findings="build-fuzz/findings/$name"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  log="build-fuzz/$name.log"
  set +e
  ./build-fuzz/fuzz/fuzz_"$name" "$work" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  status=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$findings" -type f | wc -l)
  echo "$name: $runs executions, $found findings (exit $status)"
done
