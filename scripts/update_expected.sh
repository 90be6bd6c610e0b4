#!/usr/bin/env bash
# Builds the host program and writes the expected transcript of each example session (or of the
# sessions named: scripts/update_expected.sh examples/mine.qms) to examples/expected/<name>.txt, as
# scripts/example_transcript.sh prints it, and the golden pictures below examples/expected/pictures/
# (each a picture a session draws, kept at the path it has below the picture folder) from the same
# runs. A test compares each session's whole output with its file, and each golden picture with the
# one drawn; look at the changes (git diff examples/expected) before committing them. To keep
# another picture as golden, copy it once from the demo's picture folder into
# examples/expected/pictures/ at its path (scripts/demo.sh says where the pictures are).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${VQ_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target quillmarks-host vq_apx vq_gdx >/dev/null
bin="build/$preset/bin"
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(examples/*.qms)
mkdir -p examples/expected
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
for session in "${sessions[@]}"; do
  name=$(basename "$session" .qms)
  scripts/example_transcript.sh "$bin" "$session" "$pictures" >"examples/expected/$name.txt"
  echo "examples/expected/$name.txt"
done
if [ -d examples/expected/pictures ]; then
  while IFS= read -r -d '' golden; do
    drawn="$pictures/${golden#examples/expected/pictures/}"
    if [ -f "$drawn" ]; then
      cp "$drawn" "$golden"
      echo "$golden"
    fi
  done < <(find examples/expected/pictures -type f -name '*.svg' -print0 | sort -z)
fi
