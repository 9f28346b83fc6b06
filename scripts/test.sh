#!/usr/bin/env bash
# Installs what is missing, builds with the address and undefined-behaviour sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS="$(nproc)"
BUILD="${BUILD_DIR:-build/sanitize}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOLKAMORE_SANITIZE=ON -DPOLKAMORE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
# The fuzz targets need clang's libFuzzer; each runs a bounded number of inputs.
if ls fuzz/*.cpp >/dev/null 2>&1; then
  FUZZ_BUILD="${FUZZ_BUILD_DIR:-build/fuzz}"
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOLKAMORE_FUZZ=ON >/dev/null
  cmake --build "$FUZZ_BUILD" -j "$JOBS"
  # Inputs per target: the slow targets (files, databases, 29 master texts, a played save per input) run fewer, so that
  # all runs together stay within about three minutes. FUZZ_RUNS overrides every count.
  declare -A runs_of=([MasterTextFuzz]=500 [StoreFilesFuzz]=4000 [DownloadedDatabaseFuzz]=4000 [ClipDataFuzz]=8000
    [SaveLoadFuzz]=300)
  for src in fuzz/*.cpp; do
    name="$(basename "$src" .cpp)"
    corpus="fuzz/corpus/$name"
    rm -rf "$FUZZ_BUILD/corpus-$name"
    mkdir -p "$FUZZ_BUILD/corpus-$name"
    echo "fuzz: $name"
    if ! "$FUZZ_BUILD/$name" -runs="${FUZZ_RUNS:-${runs_of[$name]:-20000}}" -seed=1 -max_len=4096 \
        "$FUZZ_BUILD/corpus-$name" $( [ -d "$corpus" ] && echo "$corpus" ) >"$FUZZ_BUILD/$name.log" 2>&1; then
      echo "fuzz: $name FAILED"; tail -40 "$FUZZ_BUILD/$name.log"; status=1
    fi
  done
fi

# Window tests want an X server; xvfb-run provides one when no display is set.
RUNNER=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  RUNNER=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
"${RUNNER[@]}" ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300 || status=1
exit $status
