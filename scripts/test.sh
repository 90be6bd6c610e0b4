#!/usr/bin/env bash
# Builds everything and runs every test. VQ_PRESET names the build preset (default dev); VQ_JOBS
# limits the build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${VQ_PRESET:-dev}
jobs=${VQ_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VQ_JOBS must be a number of jobs (1 or more), not \"$jobs\"" >&2
  exit 2
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
