#!/usr/bin/env bash
# Builds the optimised preset (ci) and runs every benchmark; each reports its ratios to a reference
# timed inside the same iterations, as the median of several repetitions (the machines are shared
# and noisy). Ends with a table of the tracked counters against their targets. Run with --help for
# the options.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'USAGE'
Usage: scripts/bench.sh [BENCHMARK OPTIONS...]

Builds the ci preset and runs every program build/ci/bin/*_bench, then prints the ratios of the
median rows and a table of the tracked counters against their targets (met / not met / missing).

Arguments are passed unchanged to every benchmark program, e.g.
  scripts/bench.sh --benchmark_filter=notes --benchmark_repetitions=9
Environment:
  VQ_JOBS  number of build jobs (1 or more; default: every core)
Exit status: 0 when every benchmark program ran, whether or not the targets are met; 1 when one
of them failed (the table is printed all the same); 2 for a bad VQ_JOBS.
USAGE
}

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  usage
  exit 0
fi
jobs=${VQ_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VQ_JOBS must be a number of jobs (1 or more), not \"$jobs\"" >&2
  exit 2
fi
VQ_WITH_BENCH=1 scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
failed=()
for b in build/ci/bin/*_bench; do
  name=$(basename "$b")
  echo "=== $name"
  if ! "$b" --benchmark_counters_tabular=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@"; then
    failed+=("$name")
    echo "$name failed" >&2
  fi
done

# The ratios (and the first request's milliseconds) of the median rows, one line each.
echo
echo "=== ratios (median of the repetitions)"
printf '%-60s %-32s %12s\n' benchmark counter median
for f in "$results"/*.json; do
  [ -s "$f" ] || continue
  jq -r '.benchmarks[]
    | select(.aggregate_name == "median" or (.aggregate_name // "") == "")
    | . as $b
    | to_entries[]
    | select(.key | test("(^|_)ratio|growth|first_request_after_change_ms"))
    | [$b.run_name, .key, (.value * 1000 | round / 1000 | tostring)] | @tsv' "$f"
done | while IFS=$'\t' read -r run counter value; do
  printf '%-60s %-32s %12s\n' "$run" "$counter" "$value"
done

# The tracked counters: program, benchmarks (a pattern of their names, case ignored), counter, and
# the largest value that meets the target.
targets="notes_export_bench	.	growth_100k_vs_10k	11
notes_export_bench	.	growth_over_write_growth	1.2
notes_block_bench	.	growth_over_copy_growth	1.2
gdl_requests_bench	key_description	growth_over_map_growth	1
gdl_requests_bench	key_description	ns_per_request_100k	1200
xml_document_bench	.	load_ratio	1.4
xml_document_bench	.	peak_memory_ratio	3
memory_stream_bench	read_notes_block	ratio_to_memcpy	2.5
memory_stream_bench	read_notes_block	copying_read_ratio_to_memcpy	2.5
notes_manager_bench	.	load_ratio	1.5
notes_manager_bench	.	close_ok_ratio	1.3
gdl_requests_bench	.	first_request_after_change_ms	40"

echo
echo "=== targets (median of the repetitions; smallest-largest where the benchmark reports them)"
printf '%-56s %-30s %8s %13s %8s  %s\n' benchmark counter median spread target verdict
while IFS=$'\t' read -r program pattern counter limit; do
  file="$results/$program.json"
  rows=""
  if [ -s "$file" ]; then
    rows=$(jq -r --arg re "$pattern" --arg c "$counter" '
      .benchmarks
      | map(select((.run_name // .name) | test($re; "i")) | select(has($c)))
      | group_by(.run_name // .name)[]
      | (map(select(.aggregate_name == "median"))[0]
         // map(select((.aggregate_name // "") == ""))[0]) as $m
      | select($m != null)
      | (map(select(.aggregate_name == "min"))[0] // {}) as $lo
      | (map(select(.aggregate_name == "max"))[0] // {}) as $hi
      | [($m.run_name // $m.name), $m[$c], ($lo[$c] // ""), ($hi[$c] // "")] | @tsv' "$file")
  fi
  if [ -z "$rows" ]; then
    why="missing"
    [ -s "$file" ] || why="missing ($program gave no results)"
    printf '%-56s %-30s %8s %13s %8s  %s\n' "$program" "$counter" - - "<= $limit" "$why"
    continue
  fi
  while IFS=$'\t' read -r run value low high; do
    verdict=$(awk -v v="$value" -v t="$limit" 'BEGIN { print (v <= t ? "met" : "not met") }')
    spread=-
    if [ -n "$low" ] && [ -n "$high" ]; then
      spread=$(awk -v a="$low" -v b="$high" 'BEGIN { printf "%.3f-%.3f", a, b }')
    fi
    value=$(awk -v v="$value" 'BEGIN { printf "%.3f", v }')
    printf '%-56s %-30s %8s %13s %8s  %s\n' "$run" "$counter" "$value" "$spread" "<= $limit" "$verdict"
  done <<<"$rows"
done <<<"$targets"

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
