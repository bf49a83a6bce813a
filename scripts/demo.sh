#!/usr/bin/env bash
# Installs what the programs need, builds the demonstration program alone and starts it in a real
# window; arguments go to the showcase (--headless, --screenshot FILE, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: installing packages"
scripts/install-deps.sh --run
echo "demo: building the showcase (about 3 minutes on 2 cores the first time; compiler output in build/demo-build.log)"
mkdir -p build
# Libraries compiled a batch of sources at a time: the quickest way from nothing to a window.
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKA_BUILD_TESTS=OFF -DKA_BUILD_BENCH=OFF -DKA_UNITY_BUILD=ON &&
       cmake --build build -j"$(nproc)" --target showcase; } >build/demo-build.log 2>&1; then
  tail -n 30 build/demo-build.log >&2
  echo "demo: the build failed; the whole output is in build/demo-build.log" >&2
  exit 1
fi
echo "demo: starting build/Demo/showcase"
exec build/Demo/showcase "$@"
