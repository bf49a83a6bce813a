#!/usr/bin/env bash
# Installs what the programs need, builds the demonstration program alone and starts it in a real
# window; arguments go to the showcase (--headless, --screenshot FILE, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: installing packages"
scripts/install-deps.sh --run
echo "demo: building the showcase (about 2 minutes on 2 cores the first time)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKA_BUILD_TESTS=OFF -DKA_BUILD_BENCH=OFF \
  -DKA_UNITY_BUILD=ON >/dev/null
cmake --build build -j"$(nproc)" --target showcase >/dev/null
echo "demo: starting build/Demo/showcase"
exec build/Demo/showcase "$@"
