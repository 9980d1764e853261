#!/usr/bin/env bash
# Installs what is missing, builds Quillamet and starts it in the folder this script
# is run from: that folder holds the data files (Ing.dat, Recipe.Dat).
set -euo pipefail
data_folder="$(pwd)"
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The program and its companion: what `cmake --install build` installs is built.
cmake --build build --target quillamet quillamet-facts -j "$(nproc)"
program="$(pwd)/build/src/quillamet"
cd "$data_folder"
exec "$program"
