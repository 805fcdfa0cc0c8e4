#!/usr/bin/env bash
# Configures and builds into build/ (or $BREVIX_BUILD): the targets named as arguments, or
# everything. ccache keeps rebuilds short, also across clones: paths under the sources are
# hashed relative to the build folder, and the build folder itself is not hashed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BREVIX_BUILD:-build}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
# Warnings are errors in a tree configured with CI=true: a tree configured with the other
# setting is configured again (and then compiled whole, its flags having changed).
ci_voluto=OFF
if [ "${CI:-}" = "true" ]; then ci_voluto=ON; fi
ci_albero="$(sed -n 's/^BREVIX_CI_CONFIGURATO:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BREVIX_BUILD_TYPE:-Debug}"
elif [ "$ci_albero" != "$ci_voluto" ]; then
  echo "Configuring $BUILD_DIR again: CI=${CI:-} differs from the setting it was configured with."
  cmake -S . -B "$BUILD_DIR" ${BREVIX_BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BREVIX_BUILD_TYPE"} >/dev/null
elif [ -n "${BREVIX_BUILD_TYPE:-}" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BREVIX_BUILD_TYPE" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
