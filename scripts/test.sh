#!/usr/bin/env bash
# Installs the packages, builds with warnings as errors under ASan and UBSan and in the release
# configuration with the tests (scripts/build-release.sh), then runs every test of the sanitizer
# build twice: in the usual order, then in random order, so that a test that needs another's
# leftovers or a particular timing shows up. Last, the libraries without Qt and their tests (the
# links over pseudo-terminals and HTTP between the worker and the UI thread) are built under
# ThreadSanitizer in a folder of their own and run once. Fails when a build or any test of any
# pass fails. After the passes, the faults soak (scripts/soak.sh) runs two minutes per road with a
# fixed seed.
#   KSV_BUILD_DIR sets the sanitizer build folder (default build/test), KSV_TSAN_BUILD_DIR the
#   ThreadSanitizer one (default build/tsan), KSV_JOBS the number of parallel jobs (default:
#   every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=${KSV_JOBS:-$(nproc)}
build_dir=${KSV_BUILD_DIR:-build/test}
tsan_dir=${KSV_TSAN_BUILD_DIR:-build/tsan}
# Configured every time: a subsystem folder added since the last run is only picked up then.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKSV_SANITIZE=ON > /dev/null
cmake --build "$build_dir" --parallel "$jobs"
KSV_JOBS=$jobs bash scripts/build-release.sh
cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKSV_TSAN=ON > /dev/null
cmake --build "$tsan_dir" --parallel "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" || status=1
echo "test: second pass, in random order"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --schedule-random || status=1
echo "test: the faults soak, two minutes per road"
for road in usb web; do
  KSV_BUILD_DIR=$build_dir KSV_JOBS=$jobs bash scripts/soak.sh --road "$road" --seed 69 --minutes 2 || status=1
done
echo "test: the libraries without Qt under ThreadSanitizer"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
  ctest --test-dir "$tsan_dir" --output-on-failure --parallel "$jobs" || status=1
exit "$status"
