#!/usr/bin/env bash
# Installs dependencies, builds, and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The normal build compiles the libraries in batches as
# the demonstration build does; the sanitizer build compiles each file alone, so both ways are checked.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build scripts/build.sh -DKA_UNITY_BUILD=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/build.sh -DKA_SANITIZE=ON -DKA_BUILD_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")
