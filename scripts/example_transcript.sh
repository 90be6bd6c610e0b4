#!/usr/bin/env bash
# Prints the transcript of one example session as examples/expected/ keeps it and the example test
# compares it: the host program's stdout with the seed the tests use, then "--- stderr" and stderr
# when there is any, then "--- exit code N" when N is not 0, with the library folder written as
# <library folder>. Usage: scripts/example_transcript.sh BIN_FOLDER examples/NAME.qms
set -euo pipefail
bin=$(cd "$1" && pwd)
session=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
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
} | awk -v dir="$bin" '{ while ((i = index($0, dir)) > 0) $0 = substr($0, 1, i - 1) "<library folder>" substr($0, i + length(dir)); print }'
