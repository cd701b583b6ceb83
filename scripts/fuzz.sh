#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) in
# build/fuzz and runs each for a bounded time, starting from its committed
# seed corpus (fuzz/corpus/<target>). New inputs go to build/fuzz/corpus;
# a crash leaves its input in build/fuzz/crashes/<target>.
#   ./test --fuzz [SECONDS] [TARGET ...]    (default 60 s each, every target)
# TICKERLY_FUZZ_JOBS sets the build's parallelism (default 2).
# TICKERLY_FUZZ_TIMEOUT is the seconds one input may take (default 10). The
# limit is wall time, so raise it when the runs share the machine with others.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$TICKERLY_ROOT"/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$f" .cpp)")
  done
fi

install_packages
dir="$TICKERLY_ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$TICKERLY_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DTICKERLY_FUZZ=ON \
  -DTICKERLY_BUILD_TESTS=OFF -DTICKERLY_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${TICKERLY_FUZZ_JOBS:-2}" --target "${targets[@]}"

# Leaks are left out: Qt's codecs and caches live until exit by design.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
passed=0
failed=0
for t in "${targets[@]}"; do
  work="$dir/corpus/$t"
  crashes="$dir/crashes/$t"
  mkdir -p "$work" "$crashes"
  log="$dir/$t.log"
  if "$dir/fuzz/$t" -max_total_time="$seconds" -timeout="${TICKERLY_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$TICKERLY_ROOT/fuzz/corpus/${t%_fuzz}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$t: ok, ${runs:-?} runs in ${seconds} s"
    passed=$((passed + 1))
  else
    echo "$t: FAILED (log $log, input in $crashes)"
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$log" || true
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
