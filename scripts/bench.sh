#!/usr/bin/env bash
# Builds everything and runs every benchmark program (build/bench/bench_*.exe)
# under Wine, one after the other; each prints its timings and its ratio
# against a baseline measured in the same run. Arguments name benchmarks to
# run (for example: bench.sh plan_redraw); without any, all run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"

mkdir -p "$BUILD"
exec 9>"$BUILD/.test.lock"
flock 9

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/configure.sh"
cmake --build "$BUILD" -j "$(nproc)"

. "$ROOT/scripts/wine-env.sh"
trap sheet_wine_down EXIT
sheet_wine_up "$BUILD/wineprefix"

status=0
shopt -s nullglob
for exe in "$BUILD"/bench/bench_*.exe; do
  name="$(basename "$exe" .exe)"
  name="${name#bench_}"
  if [ $# -gt 0 ]; then
    wanted=0
    for arg in "$@"; do [ "$arg" = "$name" ] && wanted=1; done
    [ $wanted = 1 ] || continue
  fi
  echo "== $name"
  mkdir -p "$BUILD/benchrun/$name"
  # Lines end in CRLF under Wine; a benchmark that hangs is stopped and
  # counts as failed.
  (cd "$BUILD/benchrun/$name" && timeout 900 /usr/lib/wine/wine64 "$exe" </dev/null | tr -d '\r') \
    || { echo "error: $name failed" >&2; status=1; }
done
exit $status
