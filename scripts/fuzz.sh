#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while (FUZZ_SECONDS, default 20)
# over a scratch copy of its committed corpus. Any crash, leak or hang fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
seconds=${FUZZ_SECONDS:-20}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCH=OFF >/dev/null
targets=$(sed -n 's/^ *\(set\|list(APPEND\) *(\?VQ_FUZZ_TARGETS \([a-z_]*\)).*/\2/p' fuzz/CMakeLists.txt)
for t in $targets; do
  cmake --build "$build" --target "${t}_fuzz"
done
for t in $targets; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$t/." "$work/"
  echo "== fuzzing $t for ${seconds}s"
  "$build/bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" 2>&1 | tail -n 4
  rm -rf "$work"
done
