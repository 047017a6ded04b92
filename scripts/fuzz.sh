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
# Each target runs on one core: as many run at once as there are jobs, each
# into its own log, shown in order once it has ended. A finding (or any
# failure) fails the script after every target has run.
JOBS=${JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
fuzz_one() {
  local name=$1 corpus="tests/fuzz/corpus/${1%_fuzz}" work
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  local status=0
  "$BUILD_DIR/bin/$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 "$work" \
    >"$logs/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  return "$status"
}
declare -A names=()  # pid -> target
failed=()
reap_one() {
  local pid status=0
  wait -n -p pid || status=$?
  ((status == 0)) || failed+=("${names[$pid]}")
  unset "names[$pid]"
}
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  while ((${#names[@]} >= JOBS)); do reap_one; done
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  fuzz_one "$name" &
  names[$!]=$name
done
while ((${#names[@]} > 0)); do reap_one; done
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  echo "fuzz: $name"
  tail -3 "$logs/$name.log"
done
if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}" >&2
  for n in "${failed[@]}"; do tail -40 "$logs/$n.log" >&2; done
  exit 1
fi
