#!/usr/bin/env bash
# Builds every test program (the engine tests of every folder and the window tests) with the
# address and undefined-behaviour sanitizers, in a build folder of their own
# (build-sanitizzatori/, or $BREVIX_BUILD_SANITIZZATORI), and runs them (the windows on the
# offscreen platform): a read of freed memory, an overflow, undefined behaviour or a leak ends
# the test that met it with the sanitizer's report. Slow (the whole program compiled again with the
# sanitizers): not part of the CI run. The sanitizers make the programs some times slower, so
# each may run for $BREVIX_SECONDI_PROVA seconds (default 1200, four times the usual limit), and so
# may any one of its test functions.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL bound the jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BREVIX_BUILD_SANITIZZATORI:-build-sanitizzatori}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
secondi="${BREVIX_SECONDI_PROVA:-1200}"

sanitizzatori="-fsanitize=address,undefined"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitizzatori -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizzatori" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizzatori" \
    -DBREVIX_SECONDI_PROVA="$secondi" -DBREVIX_SANITIZZATORI=ON
else
  # A folder configured earlier gets the limit and the leak check too; nothing is compiled again
  # for them.
  cmake -S . -B "$BUILD_DIR" -DBREVIX_SECONDI_PROVA="$secondi" -DBREVIX_SANITIZZATORI=ON
fi

# Every folder's engine tests (the viewer's and the updater's window tests among them, beside
# their engine tests), then the window tests in ui/.
prove=()
for f in */tests/tst_*.cpp */tests/ui/tst_*.cpp; do
  prove+=("$(basename "$f" .cpp)")
done
aiuti=()
for f in */tests/support/*.cpp; do
  [ -e "$f" ] && aiuti+=("$(basename "$f" .cpp)")
done
# The check that a leak of the program's own is still reported beside the suppressed ones.
prove+=(PerditaVoluta)
cmake --build "$BUILD_DIR" --target "${prove[@]}" "${aiuti[@]}"

elenco="$(IFS='|'; echo "${prove[*]}")"
# Qt is built without exceptions: what it allocated on the way of an exception that could not
# be kept out of its code (an end of the program in a test, the application object's catch of
# last resort) is never freed. Those allocations alone are suppressed, by Qt's frames.
soppressioni="$PWD/scripts/lsan.supp"
cd "$BUILD_DIR"
LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$soppressioni:print_suppressions=0}" \
ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -R "^(${elenco})\$"
