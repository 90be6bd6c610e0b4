#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark; each reports its ratios to a baseline
# measured in the same run (see the counters of each benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
for b in build/ci/bin/*_bench; do
  echo "=== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true "$@"
done
