#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh                 build in ./build and run all tests
#   SANITIZE=1 ./test.sh      the same under AddressSanitizer and UBSan (./build-asan)
#   BUILD_DIR=dir ./test.sh   use another build folder
#   JOBS=n ./test.sh          build and test n jobs at a time (default: all cores)
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/deps.sh

if [[ "${SANITIZE:-0}" == 1 ]]; then
  BUILD_DIR=${BUILD_DIR:-build-asan}
  EXTRA=(-DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  BUILD_DIR=${BUILD_DIR:-build}
  EXTRA=()
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths relative to the checkout, so that any clone of the tree shares the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
JOBS=${JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}"
cmake --build "$BUILD_DIR" -j "$JOBS"
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 600

# Parsers of outside input also get a short, bounded fuzzing run.
if [[ "${SANITIZE:-0}" != 1 && "${SKIP_FUZZ:-0}" != 1 ]]; then
  bash scripts/fuzz.sh
fi
