#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark; each reports its ratios to a baseline timed
# inside the same iterations, as the median of several repetitions (the machines are shared and
# noisy). Ends with one table of every ratio. Extra arguments go to each benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for b in build/ci/bin/*_bench; do
  name=$(basename "$b")
  echo "=== $name"
  "$b" --benchmark_counters_tabular=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@"
done
# The ratios (and the first request's milliseconds) of the median rows, one line each.
echo
echo "=== ratios (median of the repetitions)"
printf '%-60s %-32s %12s\n' benchmark counter median
for f in "$results"/*.json; do
  jq -r '.benchmarks[]
    | select(.aggregate_name == "median" or (.aggregate_name // "") == "")
    | . as $b
    | to_entries[]
    | select(.key | test("(^|_)ratio|growth|first_request_after_change_ms"))
    | [$b.run_name, .key, (.value * 1000 | round / 1000 | tostring)] | @tsv' "$f"
done | while IFS=$'\t' read -r run counter value; do
  printf '%-60s %-32s %12s\n' "$run" "$counter" "$value"
done
