#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatting check of the tracked
# C/C++ files (scripts/check_format.sh), the normal build, then (unless
# TOVRANA_SKIP_SANITIZE=1) the same tests under AddressSanitizer and UBSan,
# then (unless TOVRANA_SKIP_WEB=1) the web build's tests in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null || return $?
  cmake --build "$dir" -j "$jobs" || return $?
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 ${CTEST_EXTRA:-}) 2>&1 | tee "$dir/ctest.log"
  return "${PIPESTATUS[0]}"
}

# Every test program as a whole, its tests in a random order and twice over,
# so that no test leans on another's leftovers or on running first. The
# programs run side by side; each one's output (with its seed) is kept.
run_shuffled() {
  local dir=$1 code=0 t seed
  local -a programs=() pids=() seeds=()
  for t in "$dir"/tests/tests_* "$dir"/tests/jni/tests_jni; do
    [ -x "$t" ] || continue
    # The seed is chosen here and said on a failure (the brief output hides
    # it): the same order comes back with --gtest_random_seed=SEED.
    seed=$((RANDOM % 99990 + 1))
    "$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat=2 --gtest_brief=1 >"$t.shuffled.log" 2>&1 &
    programs+=("$t")
    pids+=($!)
    seeds+=("$seed")
  done
  for i in "${!pids[@]}"; do
    t=${programs[$i]}
    if ! wait "${pids[$i]}"; then
      code=1
      echo "shuffled and repeated: $(basename "$t") failed with --gtest_random_seed=${seeds[$i]} (then +1 for the second round; its output: $t.shuffled.log)"
      grep -E "^\[  FAILED  \]|Failure" "$t.shuffled.log" | head -20
    fi
  done
  [ "$code" -eq 0 ] && echo "shuffled and repeated: every test program passed"
  return "$code"
}

# Every stage runs even when one fails, so the summary below is complete;
# the exit code is the first failure's.
status=0
failed() {
  local code=$?
  [ "$status" -eq 0 ] && status=$code
  return 0
}
rm -f build/ctest.log build-asan/ctest.log build-web/test/web_test.log
echo "== formatting (clang-format-14) =="
format_result="format check: not run"
if format_out=$(bash scripts/check_format.sh 2>&1); then
  format_result=$(tail -1 <<<"$format_out")
else
  failed
  format_result=$(tail -1 <<<"$format_out")
fi
echo "$format_out"
echo "== tests (in a random order) =="
CTEST_EXTRA=--schedule-random run_suite build || failed
echo "== tests shuffled and repeated =="
shuffled_out=$(run_shuffled build) || failed
echo "$shuffled_out"
if [ "${TOVRANA_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== tests under ASan + UBSan =="
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DTOVRANA_SANITIZE=ON -DTOVRANA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug || failed
fi
if [ "${TOVRANA_SKIP_WEB:-0}" != 1 ]; then
  echo "== browser tests (the web build) =="
  bash scripts/web_test.sh || failed
fi
fuzz_out=""
if [ -x scripts/fuzz.sh ]; then
  fuzz_out=$(bash scripts/fuzz.sh 2>&1) || failed
  echo "$fuzz_out"
fi

# The runners' own summaries, last, so they close the output.
echo "== summary =="
echo "$format_result"
for d in build build-asan; do
  if [ -f "$d/ctest.log" ]; then
    echo "$d:"
    grep -E "tests passed|tests failed" "$d/ctest.log" | tail -1 || true
  fi
done
grep "^shuffled and repeated:" <<<"$shuffled_out" || true
if [ -f build-web/test/web_test.log ]; then
  echo "build-web:"
  grep -E "^web: [0-9]+ passed" build-web/test/web_test.log | tail -1 || true
fi
if [ -n "$fuzz_out" ]; then
  fuzz_failed=$(grep -c "^fuzz: .* FAILED" <<<"$fuzz_out" || true)
  echo "fuzz: $(grep -c "^fuzz: .* ok" <<<"$fuzz_out" || true) targets ok, $fuzz_failed failed"
  grep "^fuzz: .* FAILED\|skipped" <<<"$fuzz_out" || true
fi
exit "$status"
