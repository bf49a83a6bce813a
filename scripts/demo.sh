#!/usr/bin/env bash
# Installs dependencies, builds, and starts the demonstration program in a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build scripts/build.sh
exec build/Demo/showcase "$@"
