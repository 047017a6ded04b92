#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs each for a
# bounded time over its seed corpus. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_PER_TARGET=${FUZZ_SECONDS:-20}
shopt -s nullglob
targets=(tests/fuzz/*_fuzz.cpp)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
# Only the fuzz programs: the shared library cannot link against the
# sanitizer runtimes that only an executable brings.
cmake --build "$BUILD_DIR" -j "$(nproc)" --target $(for t in "${targets[@]}"; do basename "$t" .cpp; done)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  corpus="tests/fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  "$BUILD_DIR/bin/$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 "$work" 2>&1 | tail -3
  rm -rf "$work"
done
