#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds what the running program uses and
# starts Sheetwright under Wine on the X display named by DISPLAY.
#
#   bash scripts/run.sh            the sample house, with the sheet kept from the last run
#   bash scripts/run.sh --sample   the sample house with its own sheet (the kept one is dropped)
#   bash scripts/run.sh PATH       Sheetwright on the host's exchange file at PATH
#
# The build folder plays the house design program's folder: a stand-in host
# (build/run_host.exe) writes the sample house into its exchange file,
# build/PlugIns/Sheetwright/Data.TXF. When Sheetwright is closed with Yes it
# writes the sheet back into that file; the next run keeps that sheet
# (build/Host/Sheet.TXF) and hands it over with the house again.
#
# The run's Wine prefix has a PDF printer as its default printer: File >
# Print makes a new PDF file in build/prints ("Sheet 1.pdf", "Sheet 2.pdf"
# ...). Without ps2pdf there is no such printer, and the run says so.
#
# Without a DISPLAY there is no screen to show it on: the script says so and
# runs the program on a private virtual display for a limited time
# (SHEET_RUN_SECONDS, 60 by default), printing which display that is and how
# to look at it, and saving a picture of it just before it ends the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"
SECONDS_ON_VIRTUAL="${SHEET_RUN_SECONDS:-60}"
[[ "$SECONDS_ON_VIRTUAL" =~ ^[0-9]+$ ]] || { echo "run: SHEET_RUN_SECONDS must be a number of seconds" >&2; exit 2; }

usage() {
  echo "usage: bash scripts/run.sh [--sample | PATH]" >&2
  exit 2
}
SAMPLE=0
EXCHANGE=""
if [ "$#" -gt 1 ]; then usage; fi
if [ "$#" -eq 1 ]; then
  case "$1" in
    --sample) SAMPLE=1 ;;
    -*) usage ;;
    *)
      # Taken from the folder the command was started in.
      [ -f "$1" ] || { echo "run: there is no file $1" >&2; exit 2; }
      EXCHANGE="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
      ;;
  esac
fi

if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display is set (DISPLAY is empty), so Sheetwright cannot appear on your screen."
  echo "run: to use it, run this command again with DISPLAY set to your display (for example DISPLAY=:0)."
  echo "run: meanwhile it runs for ${SECONDS_ON_VIRTUAL} s on a private virtual display."
fi

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
# A build folder configured by an earlier checkout may not know the targets
# named below yet: make reads its old makefiles before CMake regenerates
# them, so regenerate them first.
cmake -S "$ROOT" -B "$BUILD" >/dev/null
# What running needs: the two programs, the language module, the help
# file, the stand-in host and the sample template writer, and the printer's
# installer.
cmake --build "$BUILD" -j "$(nproc)" --target Sheetwright Sheetpress layoutres_en sheet_help \
  run_host make_sample_templates install_pdf_printer

EXE="$BUILD/Sheetwright.exe"
for built in "$EXE" "$BUILD/PlugIns/Sheetwright/Sheetpress.exe" "$BUILD/PlugIns/Sheetwright/Layout.chm"; do
  if [ ! -f "$built" ]; then
    echo "error: the build did not produce $built" >&2
    exit 1
  fi
done
. "$ROOT/scripts/wine-env.sh"
trap sheet_wine_down EXIT
sheet_wine_up "$BUILD/wineprefix-run"

# The printer: each print goes through ps2pdf into a new file of the
# prints folder.
PRINTS="$BUILD/prints"
if command -v ps2pdf >/dev/null; then
  mkdir -p "$PRINTS"
  /usr/lib/wine/wine64 "$BUILD/install_pdf_printer.exe" "$ROOT/tools/print_to_pdf.sh" "$PRINTS" \
    </dev/null | tr -d '\r' \
    || echo "run: the PDF printer could not be installed; File > Print will find no printer."
else
  /usr/lib/wine/wine64 "$BUILD/install_pdf_printer.exe" --remove </dev/null || true
  echo "run: ps2pdf is not installed (Debian package ghostscript), so the run has no PDF printer:"
  echo "run: File > Print and Setup > Paper Size will find no printer."
fi

cd "$BUILD"
if [ -z "$EXCHANGE" ]; then
  # The plug-in folder is spelt as the build spells it: a second folder
  # differing only in letter case (left by older runs) would split the
  # program's files between the two.
  if [ -d "$BUILD/Plugins" ] && [ ! "$BUILD/Plugins" -ef "$BUILD/PlugIns" ]; then
    echo "run: removing $BUILD/Plugins, an older copy of $BUILD/PlugIns"
    rm -rf "$BUILD/Plugins"
  fi
  mkdir -p "$BUILD/PlugIns/Sheetwright/Data" "$BUILD/Host"
  # The host hands over the house, with the sheet Sheetwright last wrote
  # back unless a fresh sample is asked for.
  fresh=()
  [ "$SAMPLE" = 1 ] && fresh=(--fresh)
  /usr/lib/wine/wine64 "$BUILD/run_host.exe" 'PlugIns\Sheetwright\Data.TXF' 'Host\Sheet.TXF' \
    "${fresh[@]}" </dev/null | tr -d '\r'
  # The sample layout templates in the template library (written when one
  # is missing or of an earlier edition).
  /usr/lib/wine/wine64 "$BUILD/make_sample_templates.exe" . </dev/null | tr -d '\r' \
    || echo "run: the sample layout templates could not be written"

  set -- 'PlugIns\Sheetwright\Data.TXF'
else
  set -- "$(winepath -w "$EXCHANGE" 2>/dev/null)"
  [ -n "$1" ] || { echo "error: Wine has no path for $EXCHANGE" >&2; exit 1; }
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
