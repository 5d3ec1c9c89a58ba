#!/usr/bin/env bash
# Sets up everything a fresh Debian machine lacks, builds Sheetwright,
# Sheetpress and the tests, and runs every test under Wine.
#
#   bash scripts/test.sh [--load] [ctest arguments...]
#
# --load runs the tests under a load of our own: one busy loop per core the
# run may use (nproc, which honours taskset), started after the build and
# ended with the run. It shows the tests that depend on timing. To prove a
# run on two cores: taskset -c 0,1 bash scripts/test.sh --load
# Other arguments are passed to ctest (for example -R '^model$').
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"

LOAD=0
if [ "${1:-}" = "--load" ]; then
  LOAD=1
  shift
fi

# One build and test run at a time per build tree: a second run waits here
# rather than racing the first one's compiler and Wine server.
mkdir -p "$BUILD"
exec 9>"$BUILD/.test.lock"
flock 9

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
cmake --build "$BUILD" -j "$(nproc)"

BUSY_PIDS=()
stop_load() {
  local pid
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BUSY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  BUSY_PIDS=()
}

. "$ROOT/scripts/wine-env.sh"
trap 'stop_load; sheet_wine_down' EXIT
sheet_wine_up "$BUILD/wineprefix"
if [ "$LOAD" = 1 ]; then
  for _ in $(seq "$(nproc)"); do
    ( exec 9>&-; while :; do :; done ) &
    BUSY_PIDS+=($!)
  done
  echo "[load] ${#BUSY_PIDS[@]} busy loops on the cores of this run"
fi
cd "$BUILD"
ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)" "$@"
