#!/usr/bin/env bash
# Builds the host program and writes the expected transcript of each example session (or of the
# sessions named: scripts/update_expected.sh examples/mine.qms) to examples/expected/<name>.txt:
# its stdout, then "--- stderr" and stderr when there is any, then "--- exit code N" when N is not 0,
# with the library folder written as <library folder>. A test compares each session's whole output
# with its file; look at the changes (git diff examples/expected) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${VQ_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target quillmarks-host vq_apx vq_gdx >/dev/null
bin=$(cd "build/$preset/bin" && pwd)
sessions=("$@")
[ ${#sessions[@]} -gt 0 ] || sessions=(examples/*.qms)
mkdir -p examples/expected
for session in "${sessions[@]}"; do
  name=$(basename "$session" .qms)
  out=$(mktemp)
  err=$(mktemp)
  code=0
  "$bin/quillmarks-host" --seed 1 --lib-dir "$bin" "$session" >"$out" 2>"$err" </dev/null || code=$?
  {
    cat "$out"
    if [ -s "$err" ]; then
      echo "--- stderr"
      cat "$err"
    fi
    if [ "$code" -ne 0 ]; then
      echo "--- exit code $code"
    fi
  } | awk -v dir="$bin" '{ while ((i = index($0, dir)) > 0) $0 = substr($0, 1, i - 1) "<library folder>" substr($0, i + length(dir)); print }' \
    >"examples/expected/$name.txt"
  rm -f "$out" "$err"
  echo "examples/expected/$name.txt"
done
