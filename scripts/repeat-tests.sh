#!/usr/bin/env bash
# Runs the tests of the sanitizer build again and again on a machine it loads itself, so that a
# test that holds only on an idle machine, or only in one order, shows up before it lands.
#   bash scripts/repeat-tests.sh [rounds] [ctest -R regex]
# Each round runs every test (or those the regex picks) in random order with twice as many
# parallel jobs as processors, while one busy loop per processor competes for the processors.
# Afterwards every test that failed in any round is printed with the rounds it failed in and the
# first lines of its first failure. Fails when any test failed in any round.
#   KSV_BUILD_DIR sets the build folder (default build/test, built by scripts/test.sh), KSV_JOBS
#   the parallel jobs of a round (default: twice the processors), KSV_LOAD the busy loops
#   (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
filter=${2:-}
build_dir=${KSV_BUILD_DIR:-build/test}
processors=$(nproc)
jobs=${KSV_JOBS:-$((2 * processors))}
load=${KSV_LOAD:-$processors}

if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "repeat-tests: rounds must be a whole number above 0, not '$rounds'" >&2
  exit 2
fi
if [ ! -f "$build_dir/CTestTestfile.cmake" ]; then
  echo "repeat-tests: no tests in $build_dir; build it first (scripts/test.sh)" >&2
  exit 2
fi

logs=$(mktemp -d)
busy=()
ctest_pid=
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
stop_all() {
  if [ -n "$ctest_pid" ]; then kill "$ctest_pid" 2>/dev/null || true; fi
  stop_load
  rm -rf "$logs"
}
# Interrupted or not, no busy loop outlives the script.
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((i = 0; i < load; ++i)); do
  (while :; do :; done) &
  busy+=("$!")
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
select=()
[ -n "$filter" ] && select=(-R "$filter")

echo "repeat-tests: $rounds rounds of $build_dir${filter:+ (tests matching $filter)}," \
  "$jobs jobs each, $load busy loops"
for ((round = 1; round <= rounds; ++round)); do
  # The full log holds every test's output; the console's list of failures names the tests.
  # Run in the background so that a signal reaches the traps at once, not after the round.
  ctest --test-dir "$build_dir" "${select[@]}" --parallel "$jobs" --schedule-random \
    --output-log "$logs/console-$round.log" > /dev/null 2>&1 &
  ctest_pid=$!
  wait "$ctest_pid" || true
  ctest_pid=
  cp "$build_dir/Testing/Temporary/LastTest.log" "$logs/full-$round.log"
  # ctest lists each failed test as "<number> - <name> (<why>)" below "The following tests FAILED:".
  sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\+ - \(.*\) (\([^)]*\))$/\1/p' \
    "$logs/console-$round.log" > "$logs/failed-$round.txt"
  summary=$(grep -E '^[0-9]+% tests passed' "$logs/console-$round.log" || echo "no summary: ctest did not finish")
  echo "round $round: $summary"
done
stop_load

# The output of one test in a round's full log, between its "Output:" rule and "<end of output>".
test_output() {
  awk -v name="$1" '
    $0 ~ /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, "Test: ") + 6); next }
    current == name && /^Output:$/ { inside = 1; getline; next }
    inside && /^<end of output>$/ { exit }
    inside { print }
  ' "$2"
}

# The first failure of a test's output: a GoogleTest failure or a sanitizer report and the lines
# after it, else (a crash, a time-out) the last lines it wrote.
first_failure() {
  awk '
    !found && (/: Failure$/ || /ERROR: [A-Za-z]+Sanitizer/ || /runtime error:/ || /^\[  FAILED  \]/) {
      found = 1
    }
    found { print; if (++shown == 12 || (shown > 1 && /^\[  FAILED  \]/)) exit }
    { tail[NR % 12] = $0 }
    END {
      if (found) exit
      for (i = NR - 11; i <= NR; ++i) if (i > 0) print tail[i % 12]
    }
  '
}

mapfile -t failed < <(sort -u "$logs"/failed-*.txt)
if [ "${#failed[@]}" -eq 0 ]; then
  echo "repeat-tests: no test failed in $rounds rounds"
  exit 0
fi
echo "repeat-tests: ${#failed[@]} tests failed in some round"
for name in "${failed[@]}"; do
  in_rounds=()
  for ((round = 1; round <= rounds; ++round)); do
    grep -qxF -- "$name" "$logs/failed-$round.txt" && in_rounds+=("$round")
  done
  echo
  echo "FAILED $name (rounds ${in_rounds[*]})"
  echo "  first failure, round ${in_rounds[0]}:"
  test_output "$name" "$logs/full-${in_rounds[0]}.log" | first_failure | sed 's/^/    /'
done
exit 1
