#!/usr/bin/env bash
# Fuzzes the readers with libFuzzer for a given time each (default 30 minutes) or
# 10^7 executions, whichever comes first, and prints the executions, the time and the
# findings of each. An input that takes longer than FUZZ_TIMEOUT seconds (default 10)
# is a finding too: a reader must stay fast at any input. A broken invariant and every sanitizer report
# (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer) stop a harness and
# count as a finding; the script exits with 1 when any harness found something.
# Installs clang when missing. Findings are saved under <build>/findings/<harness>/
# (the log beside them, <build>/<harness>.log, holds the report and its stack); copy
# one into fuzz/corpus/<harness>/ once it is mended, so CTest replays it from then on.
#
#   scripts/fuzz.sh [seconds] [harness...]   harnesses by name: fuzz/fuzz_<name>.cpp
#   FUZZ_BUILD_DIR   the build folder (default build-fuzz)
#   JOBS             parallel build jobs (default: every core)
#   FUZZ_MAX_LEN     the longest input tried (default 64 KB; 8 KB for recipe_text,
#                    whose inputs each take a whole read, match and plan: a recipe
#                    is a few KB, and the benchmarks time the long ones)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-1800}"
if (($# > 0)); then shift; fi
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  for source in fuzz/fuzz_*.cpp; do
    name="${source#fuzz/fuzz_}"
    harnesses+=("${name%.cpp}")
  done
fi
build="${FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${JOBS:-$(nproc)}"

if ! command -v clang++ >/dev/null; then
  apt-get update -qq && apt-get install -y -qq clang >/dev/null
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQUILLAMET_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

# The build already makes every sanitizer report fatal (-fno-sanitize-recover=all);
# these keep it so for a build made without, and print the stack of each report.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# The ingredient harness saves a data folder for every input: kept in memory, where
# its fsyncs cost nothing.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

total=0
for name in "${harnesses[@]}"; do
  work="$build/work/$name"
  findings="$build/findings/$name"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  log="$build/$name.log"
  max_len="${FUZZ_MAX_LEN:-65536}"
  if [[ -z "${FUZZ_MAX_LEN:-}" && "$name" == recipe_text ]]; then max_len=8192; fi
  set +e
  started=$SECONDS
  "$build/fuzz/fuzz_$name" "$work" -max_total_time="$seconds" -runs=10000000 -max_len="$max_len" \
    -timeout="${FUZZ_TIMEOUT:-10}" -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  status=$?
  took=$((SECONDS - started))
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$findings" -type f | wc -l)
  # A report, or a harness that stopped with an error, counts even when it left no
  # input behind (a fault while starting up, say).
  if ((found == 0)) && { ((status != 0)) ||
      grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:|invariant broken' "$log"; }; then
    found=1
  fi
  total=$((total + found))
  echo "$name: $runs executions in $took s, $found findings (exit $status)"
  if ((found > 0)); then
    grep -m1 -E '^SUMMARY:|invariant broken' "$log" | sed 's/^/  /' || true
    echo "  see $log and $findings/"
  fi
done
if ((total > 0)); then
  echo "$total findings in all"
  exit 1
fi
