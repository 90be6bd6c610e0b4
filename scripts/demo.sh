#!/usr/bin/env bash
# Builds the add-on and runs the host program through the demo session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${VQ_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
bin="build/$preset/bin"
for session in examples/demo.qms examples/demo_de.qms; do
  echo "=== $session"
  "$bin/quillmarks-host" --lib-dir "$bin" "$session"
done
