#!/usr/bin/env bash
# Builds the optimised program and benchmarks and prints the figures of the full city (280 buildings)
# in plain view: a frame at zoom 60 / 100 / 300 %, a pan frame and a zoom frame (medians of three runs,
# each with the share of the window repainted and of its pixels changed), peak memory held at 300 %,
# after 40 zoom steps and panned at 300 % on the desktop and iOS at 1242 x 2688 and 1536 x 2048, and
# the window's CPU under Xvfb (title / idle game screen / full city). Arguments go to window-cpu.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLKAMORE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "${JOBS:-8}" --target polkamore polkamore_bench
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$BUILD/polkamore_bench" --benchmark_filter='BM_SceneFrame_City(/|Whole|Panned|Zoomed)' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
"$BUILD/polkamore_bench" --benchmark_filter='BM_SceneMemory/'
bash scripts/window-cpu.sh "$BUILD/polkamore" "$@"
