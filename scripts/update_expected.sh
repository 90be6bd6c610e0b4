#!/usr/bin/env bash
# Builds the host program and writes the expected transcript of each example session (or of the
# sessions named: scripts/update_expected.sh examples/mine.qms) to examples/expected/<name>.txt, as
# scripts/example_transcript.sh prints it. A test compares each session's whole output with its
# file; look at the changes (git diff examples/expected) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${VQ_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target quillmarks-host vq_apx vq_gdx >/dev/null
bin="build/$preset/bin"
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(examples/*.qms)
mkdir -p examples/expected
for session in "${sessions[@]}"; do
  name=$(basename "$session" .qms)
  scripts/example_transcript.sh "$bin" "$session" >"examples/expected/$name.txt"
  echo "examples/expected/$name.txt"
done
