#!/usr/bin/env bash
# Lets the program explore itself: random sequences of a cook's actions across every
# window and the files, checked after every step (tests/shell/explore_test.cpp).
#
#   bash scripts/explore.sh [SEEDS] [ACTIONS] [FIRST_SEED] [--sanitize]
#
# SEEDS runs (default 50) of ACTIONS actions each (default 300), seeds counted from
# FIRST_SEED (default 1). --sanitize builds and runs it under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/. A failing seed prints its actions;
# run it again with: build/tests/gui/explore_test --seed N --actions ACTIONS
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then sanitize=1; else args+=("$a"); fi
done
seeds=${args[0]:-50}
actions=${args[1]:-300}
first=${args[2]:-1}

bash scripts/setup.sh
if [ "$sanitize" -eq 1 ]; then
  dir=build-sanitize
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLAMET_SANITIZE=ON -DQUILLAMET_BENCH=OFF >/dev/null
  export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
else
  dir=build
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target explore_test -j "$(nproc)"

echo "Exploring $seeds seed(s) from $first, $actions actions each"
QT_QPA_PLATFORM=offscreen "$dir/tests/gui/explore_test" --seed "$first" --seeds "$seeds" --actions "$actions"
