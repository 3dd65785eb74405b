#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/compilar.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
