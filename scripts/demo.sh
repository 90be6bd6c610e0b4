#!/usr/bin/env bash
# Builds the host program and the add-on, runs every example session of examples/ (the first
# start, the main demo and the German demo first) with the seed the tests use, and compares each
# transcript with its expected one in examples/expected/. The pictures the sessions draw go to
# build/<preset>/pictures/ (examples/demo.qms: its demo/ folder), and each golden picture of
# examples/expected/pictures/ is compared with the one drawn. Prints one line per session (and the
# differences of those that differ), then one line with the verdict; the exit code is 0 only when
# every session printed its expected transcript and drew its golden pictures.
#   VQ_PRESET     the build preset (default dev)
#   VQ_JOBS       build jobs (default: every core)
#   VQ_DEMO_SHOW  1: print each session's whole transcript too
set -euo pipefail
if [ $# -gt 0 ]; then
  if [ $# -eq 1 ] && { [ "$1" = --help ] || [ "$1" = -h ]; }; then
    # The usage is the comment at the top of this file.
    echo "usage: scripts/demo.sh (it takes no arguments; these settings come from the environment)"
    sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
    exit 0
  fi
  echo "demo: unknown argument \"$1\" (the demo takes none; scripts/demo.sh --help)" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${VQ_PRESET:-dev}
jobs=${VQ_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VQ_JOBS must be a number of jobs (1 or more), not \"$jobs\"" >&2
  exit 2
fi
build_log=$(mktemp)
actual=$(mktemp)
trap 'rm -f "$build_log" "$actual"' EXIT
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" --target quillmarks-host vq_apx vq_gdx; } \
    >"$build_log" 2>&1; then
  cat "$build_log"
  echo "demo: the build failed, no session ran"
  exit 1
fi
bin="build/$preset/bin"
pictures="build/$preset/pictures"
rm -rf "$pictures"
mkdir -p "$pictures"
sessions=(examples/first_start.qms examples/demo.qms examples/demo_de.qms)
for s in examples/*.qms; do
  case " ${sessions[*]} " in *" $s "*) ;; *) sessions+=("$s") ;; esac
done
matched=0
differ=()
for session in "${sessions[@]}"; do
  name=$(basename "$session" .qms)
  expected="examples/expected/$name.txt"
  scripts/example_transcript.sh "$bin" "$session" "$pictures" >"$actual"
  if [ "${VQ_DEMO_SHOW:-0}" = "1" ]; then
    echo "=== $session"
    cat "$actual"
  fi
  if [ ! -f "$expected" ]; then
    echo "$session: no expected transcript $expected (scripts/update_expected.sh $session writes it)"
    differ+=("$session")
  elif diff -u --label "$expected" --label "$session (this run)" "$expected" "$actual"; then
    echo "$session: as expected ($(wc -l <"$actual") lines)"
    matched=$((matched + 1))
  else
    echo "$session: differs from $expected (above)"
    differ+=("$session")
  fi
done
drawn=$(find "$pictures" -type f -name '*.svg' | wc -l)
echo "demo: $drawn pictures drawn in $pictures/"
golden_differ=()
if [ -d examples/expected/pictures ]; then
  while IFS= read -r -d '' golden; do
    picture="$pictures/${golden#examples/expected/pictures/}"
    if [ ! -f "$picture" ]; then
      echo "$golden: no session drew $picture"
      golden_differ+=("$golden")
    elif cmp -s "$golden" "$picture"; then
      echo "$golden: drawn as expected"
    else
      diff -u --label "$golden" --label "$picture (this run)" "$golden" "$picture" || true
      echo "$golden: differs from the picture drawn (above)"
      golden_differ+=("$golden")
    fi
  done < <(find examples/expected/pictures -type f -name '*.svg' -print0 | sort -z)
fi
if [ ${#differ[@]} -eq 0 ] && [ ${#golden_differ[@]} -eq 0 ]; then
  echo "demo: all ${#sessions[@]} example sessions printed their expected transcripts and drew their golden pictures"
elif [ ${#differ[@]} -eq 0 ]; then
  echo "demo: ${#golden_differ[@]} golden pictures differ from those drawn: ${golden_differ[*]}"
  exit 1
else
  echo "demo: ${#differ[@]} of ${#sessions[@]} example sessions differ from their expected transcripts: ${differ[*]}"
  exit 1
fi
