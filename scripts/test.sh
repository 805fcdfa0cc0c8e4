#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dipendenze.sh
bash scripts/compila.sh
BUILD_DIR="${BREVIX_BUILD:-build}"
# The METEL reader fuzzed for a fixed time (clang's libFuzzer with the address and undefined
# behaviour sanitizers), starting from the fixtures; a crash fails the run and keeps its input.
FUZZ_DIR="${BREVIX_FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S fuzz -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_DIR"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
if ! "$FUZZ_DIR/fuzz_Metel" -max_total_time="${BREVIX_FUZZ_SECONDI:-30}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$FUZZ_DIR/" "$corpus" fuzz/semi/metel >"$FUZZ_DIR/fuzz.log" 2>&1; then
  cat "$FUZZ_DIR/fuzz.log"
  echo "The METEL reader failed under the fuzzer: the input is kept in $FUZZ_DIR/" >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$FUZZ_DIR/fuzz.log" | sed 's/^/METEL fuzzer: /'
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
