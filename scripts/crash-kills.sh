#!/usr/bin/env bash
# Kills saves at random moments a thousand times (or $1 times) and checks after each
# kill that every data file is whole. Builds what it needs first. Each run takes a new
# seed (or $2) and prints it, so that a failing run can be repeated:
#   bash scripts/crash-kills.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target test_store -j "$(nproc)"
seed="${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "crash-kills: seed $seed (repeat with: bash scripts/crash-kills.sh ${1:-1000} $seed)"
QUILLAMET_CRASH_SEED="$seed" QUILLAMET_CRASH_KILLS="${1:-1000}" ./build/tests/test_store \
  --gtest_filter=Resilience.SavesKilledAtAnyMomentLeaveEveryFileWhole
