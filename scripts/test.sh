#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
# CI's gates, in order:
#   1. the Release build (warnings in our own code are errors) and every test;
#   2. a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, so the
#      code's asserts run too, and every test again: the first report fails it;
#   3. a Debug build with ThreadSanitizer of the core and CLI tests, and those
#      tests again: the first report of a race fails it. The window tests are
#      left out: Qt's own thread pool is not instrumented, so TSan reports
#      races inside it that are none;
#   4. a short fuzz run of each reader (FUZZ_SECONDS, default 30; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Release build and tests"
CMAKE_ARGS="-DVELTARO_WERROR=ON ${CMAKE_ARGS:-}" bash scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== Release stage took $SECONDS s"
echo "== Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and tests"
# The benchmarks are not run here, so they are not built. The options hold for
# the test discovery during the build as well.
# glib and libgsf are built without frame pointers: only the slow unwinder
# shows the way of a leak through them.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize} BUILD_TYPE=Debug \
  CMAKE_ARGS="-DVELTARO_WERROR=ON -DVELTARO_SANITIZE=ON -DVELTARO_BUILD_BENCH=OFF ${CMAKE_ARGS:-}" \
  bash scripts/build.sh
(cd "${SANITIZE_BUILD_DIR:-build-sanitize}" && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== Release and sanitizer stages took $SECONDS s"
echo "== Debug build with ThreadSanitizer, and the core and CLI tests"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan} BUILD_TYPE=Debug \
  CMAKE_ARGS="-DVELTARO_WERROR=ON -DVELTARO_TSAN=ON -DVELTARO_BUILD_BENCH=OFF ${CMAKE_ARGS:-}" \
  bash scripts/build.sh core_tests cli_tests
(cd "${TSAN_BUILD_DIR:-build-tsan}" && ctest --output-on-failure -j"$jobs" --timeout 600 -L '^(core|cli)$')

echo "== Release, sanitizer and ThreadSanitizer stages took $SECONDS s"
fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing each reader for $fuzz_seconds s"
  sh fuzz/run.sh "$fuzz_seconds"
fi
echo "== CI took $SECONDS s"
