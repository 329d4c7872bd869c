#!/usr/bin/env bash
# Installs the packages, makes the release build of the program and starts it with the given
# arguments (a run mode: GetDebugFile, GetDebugFile_ or Factory), in the folder it was called from,
# where the debug run modes write their file. Without a display the program runs on Qt's
# offscreen platform with its debug trace on.
#   bash scripts/run.sh [--simulated] [run mode]
# --simulated first starts the simulated station of 18 units (tests/sim/stations/station18.json)
# on a pseudo-terminal and hands its port to the program in KSV_STATION_PORT, so that the
# connection dialog lists it beside the real ports; the station ends when the program ends.
#   KSV_JOBS sets the number of parallel compile jobs (default: every processor).
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."
repo_dir=$PWD

simulated=false
if [ "${1:-}" = --simulated ]; then
  simulated=true
  shift
fi

bash scripts/deps.sh
if $simulated; then
  bash scripts/build-release.sh KSVTools ksv_station_sim
else
  bash scripts/build-release.sh KSVTools
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Nothing can be seen offscreen, so the debug trace shows what the program does.
  echo "run: no display; the program runs offscreen with its debug trace on standard error" >&2
  export QT_QPA_PLATFORM=offscreen
  export KSV_DEBUG_OUTPUT=${KSV_DEBUG_OUTPUT:-1}
fi

program=("$repo_dir/build/release/KSVTools" "$@")
cd "$caller_dir"
if ! $simulated; then
  exec "${program[@]}"
fi

coproc station {
  exec "$repo_dir/build/release/tests/sim/ksv_station_sim" --station "$repo_dir/tests/sim/stations/station18.json"
}
station_pid=$station_PID
trap 'kill "$station_pid" 2>/dev/null || true; wait "$station_pid" 2>/dev/null || true' EXIT
ready=
read -r -t 30 ready <&"${station[0]}" || true
if [[ $ready != "PTY "* ]]; then
  echo "run: the simulated station did not start" >&2
  exit 1
fi
export KSV_STATION_PORT=${ready#PTY }
echo "run: simulated station of 18 units on $KSV_STATION_PORT" >&2
status=0
"${program[@]}" || status=$?
exit "$status"
