#!/usr/bin/env bash
# Configures and builds everything into build/ (ccache keeps rebuilds short).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BREVIX_BUILD:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BREVIX_BUILD_TYPE:-Debug}"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
