#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing. As root it runs apt-get
# itself; otherwise it prints the exact command to run and fails.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libexpat1-dev uuid-dev libpolyclipping-dev zlib1g-dev)
if [ "${VQ_WITH_CLANG:-0}" = "1" ]; then
  # CI's extras: clang and its sanitizer runtime for the fuzz and sanitizer builds, and xmllint,
  # which checks the host program's pictures besides the project's own XML reader.
  packages+=(clang libclang-rt-14-dev libxml2-utils)
fi
if [ "${VQ_WITH_BENCH:-0}" = "1" ]; then
  # scripts/bench.sh reads the benchmarks' results with jq for its summary.
  packages+=(jq)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
