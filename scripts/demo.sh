#!/usr/bin/env bash
# Builds the add-on and runs the host program through the example sessions: the first start, the
# main demo, the German demo, then every other session of examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${VQ_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
bin="build/$preset/bin"
sessions=(examples/first_start.qms examples/demo.qms examples/demo_de.qms)
for s in examples/*.qms; do
  case " ${sessions[*]} " in *" $s "*) ;; *) sessions+=("$s") ;; esac
done
for session in "${sessions[@]}"; do
  echo "=== $session"
  "$bin/quillmarks-host" --lib-dir "$bin" "$session"
done
