#!/usr/bin/env bash
# Configures and builds everything (programs, tools, tests, benchmarks) into build/ (or $BUILD_DIR);
# extra arguments go to CMake's configure step and override these defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DKA_BUILD_TESTS=ON -DKA_BUILD_BENCH=ON \
  -DKA_UNITY_BUILD=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
