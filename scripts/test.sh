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

# The file fault tests mount a small tmpfs on folders of the test run. A
# test ended from outside (the watchdog, ctest's timeout, a kill) cannot take
# its mount away, so every mount left under the run's folder is taken away
# here, before the run and after it.
unmount_leftovers() {
  local run="$BUILD/testrun" mount
  [ -d "$run" ] || return 0
  run="$(cd "$run" && pwd -P)"
  # /proc/self/mounts lists the mounts in the order they were made and
  # writes blanks and the like as octal escapes; the last made go first.
  awk '{ print $2 }' /proc/self/mounts | tac | while read -r mount; do
    mount="$(printf '%b' "$mount")"
    case "$mount" in "$run"/*) printf '%s\n' "$mount" ;; esac
  done | while read -r mount; do
    if umount -l "$mount" 2>/dev/null; then
      echo "[mounts] took away the leftover mount $mount"
    else
      echo "[mounts] could not take away the leftover mount $mount" >&2
    fi
  done
}
unmount_leftovers

BUSY_PIDS=()
stop_load() {
  local pid
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BUSY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  BUSY_PIDS=()
}

. "$ROOT/scripts/wine-env.sh"
trap 'stop_load; sheet_wine_down; unmount_leftovers' EXIT
sheet_wine_up "$BUILD/wineprefix"
if [ "$LOAD" = 1 ]; then
  for _ in $(seq "$(nproc)"); do
    ( exec 9>&-; while :; do :; done ) &
    BUSY_PIDS+=($!)
  done
  echo "[load] ${#BUSY_PIDS[@]} busy loops on the cores of this run"
fi
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
