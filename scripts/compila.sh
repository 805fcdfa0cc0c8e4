#!/usr/bin/env bash
# Configures and builds into build/ (or $BREVIX_BUILD): the targets named as arguments, or
# everything. ccache keeps rebuilds short, also across clones: paths under the sources are
# hashed relative to the build folder, and the build folder itself is not hashed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BREVIX_BUILD:-build}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BREVIX_BUILD_TYPE:-Debug}"
elif [ -n "${BREVIX_BUILD_TYPE:-}" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BREVIX_BUILD_TYPE" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
