#!/usr/bin/env bash
# Sets up everything a fresh Debian machine lacks, builds Sheetwright,
# Sheetpress and the tests, and runs every test under Wine.
# Arguments are passed to ctest (for example -R '^model$').
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"

# One build and test run at a time per build tree: a second run waits here
# rather than racing the first one's compiler and Wine server.
mkdir -p "$BUILD"
exec 9>"$BUILD/.test.lock"
flock 9

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
cmake --build "$BUILD" -j "$(nproc)"

. "$ROOT/scripts/wine-env.sh"
trap sheet_wine_down EXIT
sheet_wine_up "$BUILD/wineprefix"
cd "$BUILD"
# A test that fails is run once more before the run fails: the tests that
# drive real input can lose a press to a busy X server.
ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)" "$@"
