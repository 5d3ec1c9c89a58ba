#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Sheetwright and starts it under Wine.
# Without a DISPLAY it runs on a private Xvfb screen.
# Arguments are passed to Sheetwright (the path of the exchange file).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
cmake --build "$BUILD" -j "$(nproc)"

EXE="$BUILD/Sheetwright.exe"
if [ ! -f "$EXE" ]; then
  echo "error: the build did not produce $EXE" >&2
  exit 1
fi
. "$ROOT/scripts/wine-env.sh"
trap sheet_wine_down EXIT
sheet_wine_up "$BUILD/wineprefix-run"
cd "$BUILD"
/usr/lib/wine/wine64 "$EXE" "$@"
