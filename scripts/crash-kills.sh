#!/usr/bin/env bash
# Kills saves at random moments a thousand times (or $1 times) and checks after each
# kill that every data file is whole. Needs a build (bash scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLAMET_CRASH_KILLS="${1:-1000}" ./build/tests/test_store \
  --gtest_filter=Resilience.SavesKilledAtAnyMomentLeaveEveryFileWhole
