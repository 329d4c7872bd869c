#!/usr/bin/env bash
# Builds the benchmarks in a release build (no sanitizers) and runs every whole-path benchmark of
# bench/ and the refresh tick of each kind of page. Each line prints the measured figure (median
# thread CPU), its reference, their ratio and the goal, and says whether the goal is met. Then the
# idle probe runs the program against a simulated station of 18 units and prints its processor
# use at the connection dialog and, connected over USB and over the web API, with these windows
# open in turn: the main window; the sub-window of one unit of each kind (terminal, digital input
# and output, analog input and output, IO-Link master, end unit) on the page it opens on, one at a
# time; the IO-Link master's sub-window with its ports scanned, a device window on its process data
# and a second one on its parameters (goal: under 1 % of one core each). It runs on the display of
# DISPLAY when one is set, offscreen otherwise. Run by hand; not part of the test build or CI.
#   bash scripts/bench.sh [build folder, default build/bench]
#   KSV_JOBS sets the number of parallel compile jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/bench}
# The tests' harness is built too: the idle probe runs the program's start-up through it.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSV_SANITIZE=OFF \
  -DKSV_BUILD_TESTS=ON -DKSV_BUILD_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel "${KSV_JOBS:-4}" \
  --target SerialReplyPathBench HubTickBench WebApiReplyBench IoddDocumentBench PageTickBench ShellIdleProbe \
  ksv_station_sim

for bench in SerialReplyPathBench HubTickBench WebApiReplyBench IoddDocumentBench PageTickBench; do
  "$build_dir/bench/$bench" --benchmark_counters_tabular=false 2>/dev/null |
    grep -E '^BM_' | sed -E 's/^(BM_[^ ]+).*(figure [^:]*: .*)$/\1  \2/'
done

# The probe runs through the tests' harness, which is offscreen unless KSV_TEST_PLATFORM says.
if [ -n "${DISPLAY:-}" ]; then export KSV_TEST_PLATFORM=${KSV_TEST_PLATFORM:-xcb}; fi
"$build_dir/bench/shell/ShellIdleProbe" 10 2>/dev/null | grep -v -E '^    (thread|units)'
