#!/usr/bin/env bash
# Installs the packages, builds with warnings as errors under ASan and UBSan and in the release
# configuration with the tests (scripts/build-release.sh), then runs every test of the sanitizer
# build twice: in the usual order, then in random order, so that a test that needs another's
# leftovers or a particular timing shows up. Fails when either build or any test of either pass
# fails.
#   KSV_BUILD_DIR sets the sanitizer build folder (default build/test), KSV_JOBS the number of
#   parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=${KSV_JOBS:-$(nproc)}
build_dir=${KSV_BUILD_DIR:-build/test}
# Configured every time: a subsystem folder added since the last run is only picked up then.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKSV_SANITIZE=ON > /dev/null
cmake --build "$build_dir" --parallel "$jobs"
KSV_JOBS=$jobs bash scripts/build-release.sh

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" || status=1
echo "test: second pass, in random order"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --schedule-random || status=1
exit "$status"
