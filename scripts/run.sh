#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Sheetwright and starts it under Wine
# on the X display named by DISPLAY.
#
# Without a DISPLAY there is no screen to show it on: the script says so and
# runs the program on a private virtual display for a limited time
# (SHEET_RUN_SECONDS, 60 by default), printing which display that is and how
# to look at it, and saving a picture of it just before it ends the program.
# Arguments are passed to Sheetwright (the path of the exchange file);
# without any it is started on a fresh sample house.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"
SECONDS_ON_VIRTUAL="${SHEET_RUN_SECONDS:-60}"
[[ "$SECONDS_ON_VIRTUAL" =~ ^[0-9]+$ ]] || { echo "run: SHEET_RUN_SECONDS must be a number of seconds" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display is set (DISPLAY is empty), so Sheetwright cannot appear on your screen."
  echo "run: to use it, run this command again with DISPLAY set to your display (for example DISPLAY=:0)."
  echo "run: meanwhile it runs for ${SECONDS_ON_VIRTUAL} s on a private virtual display."
fi

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
# Only what running needs: the program, its language module, the writer
# of the sample house and the writer of the sample layout templates.
cmake --build "$BUILD" -j "$(nproc)" --target Sheetwright layoutres_en make_sample_exchange \
  make_sample_templates

EXE="$BUILD/Sheetwright.exe"
if [ ! -f "$EXE" ]; then
  echo "error: the build did not produce $EXE" >&2
  exit 1
fi
. "$ROOT/scripts/wine-env.sh"
trap sheet_wine_down EXIT
sheet_wine_up "$BUILD/wineprefix-run"
cd "$BUILD"

if [ "$#" -eq 0 ]; then
  # A fresh sample house from a stand-in host: the build folder plays the
  # host's folder, and closing with Yes writes the sheet back over it.
  # The plug-in folder is spelt as the build spells it: a second folder
  # differing only in letter case (left by older runs) would split the
  # program's files between the two.
  if [ -d "$BUILD/Plugins" ] && [ ! "$BUILD/Plugins" -ef "$BUILD/PlugIns" ]; then
    echo "run: removing $BUILD/Plugins, an older copy of $BUILD/PlugIns"
    rm -rf "$BUILD/Plugins"
  fi
  mkdir -p "$BUILD/PlugIns/Sheetwright/Data"
  /usr/lib/wine/wine64 "$BUILD/make_sample_exchange.exe" 'PlugIns\Sheetwright\Data.TXF'
  # A few layout templates in the template library, unless it has some.
  if ! ls "$BUILD/PlugIns/Sheetwright/Templates/"*.TLD >/dev/null 2>&1; then
    /usr/lib/wine/wine64 "$BUILD/make_sample_templates.exe" . \
      || echo "run: the sample layout templates could not be written"
  fi
  set -- 'PlugIns\Sheetwright\Data.TXF'
fi

if [ -z "$SHEET_XVFB_PID" ]; then
  /usr/lib/wine/wine64 "$EXE" "$@"
  exit $?
fi

# On our own virtual display nobody can answer the program's questions, so
# it is never waited for beyond the time given.
SHOT="$BUILD/run-screen.png"
echo "run: Sheetwright runs on the virtual display $DISPLAY. Look at it with"
echo "       import -display $DISPLAY -window root shot.png      (ImageMagick), or"
echo "       xwd -root -display $DISPLAY | convert xwd:- shot.png"
echo "run: it is ended after ${SECONDS_ON_VIRTUAL} s (or with Ctrl+C); a picture of the screen is then saved as $SHOT."
/usr/lib/wine/wine64 "$EXE" "$@" &
program=$!
deadline=$((SECONDS + SECONDS_ON_VIRTUAL))
while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
if kill -0 "$program" 2>/dev/null; then
  if command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$SHOT" 2>/dev/null && echo "run: screen saved as $SHOT"
  elif command -v xwd >/dev/null && command -v convert >/dev/null; then
    xwd -root -display "$DISPLAY" 2>/dev/null | convert xwd:- "$SHOT" 2>/dev/null && echo "run: screen saved as $SHOT"
  fi
  echo "run: the time is up; ending Sheetwright."
  wineserver -k </dev/null >/dev/null 2>&1 || true
fi
wait "$program" 2>/dev/null || true
