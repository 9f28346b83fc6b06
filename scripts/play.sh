#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLKAMORE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target polkamore
exec "$BUILD/polkamore" "$@"
