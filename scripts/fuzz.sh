#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (every library they link instrumented with ASan, UBSan and
# coverage; the same warnings as the main build, as errors) and runs each for a short while
# (FUZZ_SECONDS, default 10) over a scratch copy of its committed corpus. A crash, a sanitizer report
# (undefined behaviour included), a leak or a hang fails the run, and its report is shown.
# FUZZ_TARGETS="a b" runs only those targets; VQ_JOBS the build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
root=$(pwd)
seconds=${FUZZ_SECONDS:-10}
jobs=${VQ_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VQ_JOBS must be a number of jobs (1 or more), not \"$jobs\"" >&2
  exit 2
fi
build=${FUZZ_BUILD:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_FUZZ=ON \
  -DVQ_WERROR=ON -DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCH=OFF >/dev/null
targets=${FUZZ_TARGETS:-$(ls fuzz/*_fuzz.cpp | sed 's|fuzz/\(.*\)_fuzz\.cpp|\1|')}
cmake --build "$build" -j "$jobs" --target $(for t in $targets; do echo "${t}_fuzz"; done)

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:handle_segv=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=""
for t in $targets; do
  work=$(mktemp -d)
  log=$(mktemp)
  cp -r "fuzz/corpus/$t/." "$work/"
  echo "== fuzzing $t for ${seconds}s"
  if "$root/$build/bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/$build/${t}-" "$work" >"$log" 2>&1; then
    tail -n 4 "$log"
  else
    failed="$failed $t"
    echo "!! $t found a fault; its report:"
    # From the first line of the report to the end (the whole log when no report line is found).
    first=$(grep -n -m1 -E 'ERROR: |runtime error: |deadly signal|ALARM: |out-of-memory|==[0-9]+== ?(ERROR|WARNING)' \
      "$log" | cut -d: -f1 || true)
    tail -n +"${first:-1}" "$log" | head -n 300
  fi
  rm -rf "$work" "$log"
done
if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed (inputs saved as $build/<target>-crash-*)"
  exit 1
fi
