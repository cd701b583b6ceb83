#!/usr/bin/env bash
# Builds the threaded test programs with ThreadSanitizer (clang) in
# build/tsan and runs them; any report fails the run. Suppressions for the
# insides of Qt and libcurl, which are not built with the sanitizer, are in
# scripts/tsan-suppressions.txt, each with its reason.
#   ./test --tsan [ctest arguments]
# TICKERLY_TSAN_JOBS sets the build's parallelism (default 2).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

install_packages
dir="$TICKERLY_ROOT/build/tsan"
CC=clang CXX=clang++ cmake -S "$TICKERLY_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DTICKERLY_TSAN=ON \
  -DTICKERLY_BUILD_TESTS=OFF -DTICKERLY_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${TICKERLY_TSAN_JOBS:-2}" --target tsan_tests

# ignore_noninstrumented_modules: see scripts/tsan-suppressions.txt.
export TSAN_OPTIONS="suppressions=$TICKERLY_ROOT/scripts/tsan-suppressions.txt ignore_noninstrumented_modules=1 halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$dir"
ctest --output-on-failure -j2 --timeout 600 "$@"
