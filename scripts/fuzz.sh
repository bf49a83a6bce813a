#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $BUILD_DIR) and runs each once over its
# seed corpus. With a number of seconds as argument, then fuzzes each target for that long, one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKA_FUZZ=ON -DKA_SANITIZE=ON -DKA_BUILD_BENCH=OFF >/dev/null
targets=$(cmake --build "$BUILD_DIR" --target help | sed -n 's/^\.\.\. \(fuzz_[a-z_]*\).*/\1/p')
cmake --build "$BUILD_DIR" -j"$(nproc)" --target $targets
(cd "$BUILD_DIR" && ctest -L fuzz --output-on-failure)
if [[ $# -gt 0 ]]; then
  for target in $targets; do
    corpus=$(mktemp -d)
    cp "$(cat "$BUILD_DIR/fuzz-corpus/$target")"/* "$corpus"/
    findings="$PWD/$BUILD_DIR/fuzz-findings"
    mkdir -p "$findings"
    echo "== $target: $1 s (inputs that fail go to $findings)"
    find "$BUILD_DIR" -name "$target" -type f -executable -exec {} -max_total_time="$1" -rss_limit_mb=4096 \
      -artifact_prefix="$findings/$target-" "$corpus" \; 2>&1 |
      grep -E '^(#[0-9]+.*DONE|Done|==[0-9]+==ERROR|SUMMARY)' || true
    rm -rf "$corpus"
  done
fi
