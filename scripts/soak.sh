#!/usr/bin/env bash
# Builds the faults soak of the sanitizer build (ksv_soak, tests/soak) and runs it: the whole
# program, in-process, against the simulated station over one road while the station falls
# silent, refuses, holds, delays or spoils replies, changes its units or is killed, and a user
# answers the boxes, cancels, scans the IO-Link master, forces outputs, disconnects and connects
# again, each step chosen from the seed and printed. Fails on a crash or a sanitizer's report, on
# a wait without end (the step named) and on a write neither made once nor told.
#   bash scripts/soak.sh [--road usb|web] [--seed N] [--minutes M]
#   Defaults: usb, a seed from the clock (printed), 30 minutes. KSV_BUILD_DIR sets the sanitizer
#   build folder (default build/test), KSV_JOBS the number of parallel jobs (default: every
#   processor).
set -euo pipefail
cd "$(dirname "$0")/.."

road=usb
seed=$(( $(date +%s) % 1000000 ))
minutes=30
while [ $# -gt 0 ]; do
  case "$1" in
    --road) road=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    *) echo "usage: $0 [--road usb|web] [--seed N] [--minutes M]" >&2; exit 2 ;;
  esac
done

jobs=${KSV_JOBS:-$(nproc)}
build_dir=${KSV_BUILD_DIR:-build/test}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKSV_SANITIZE=ON > /dev/null
cmake --build "$build_dir" --parallel "$jobs" --target ksv_soak

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build_dir/tests/soak/ksv_soak" --road "$road" --seed "$seed" --duration $(( minutes * 60 ))
