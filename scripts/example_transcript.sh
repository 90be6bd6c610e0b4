#!/usr/bin/env bash
# Prints the transcript of one example session as examples/expected/ keeps it and the example test
# compares it: the host program's stdout with the seed the tests use, then "--- stderr" and stderr
# when there is any, then "--- exit code N" when N is not 0, with the library folder written as
# <library folder>. The pictures the session draws (`draw svg PATH`) go below PICTURE_FOLDER, or
# into a temporary folder removed at the end.
# Usage: scripts/example_transcript.sh BIN_FOLDER examples/NAME.qms [PICTURE_FOLDER]
set -euo pipefail
bin=$(cd "$1" && pwd)
session=$2
out=$(mktemp)
err=$(mktemp)
pictures=${3:-}
scratch=""
if [ -z "$pictures" ]; then
  scratch=$(mktemp -d)
  pictures=$scratch
fi
trap 'rm -f "$out" "$err"; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT
code=0
"$bin/quillmarks-host" --seed 1 --lib-dir "$bin" --picture-dir "$pictures" "$session" >"$out" 2>"$err" </dev/null ||
  code=$?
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
