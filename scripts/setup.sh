#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Sheetwright and Sheetpress:
# installs the cross toolchain, Wine and Xvfb from Debian's packages, then
# cross-builds libpng, libjpeg-turbo and libtiff for mingw-w64 from Debian's
# source packages into build/deps. Safe to run again: every step is skipped
# when its result is already there, and a half-finished step is redone.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SHEET_BUILD_DIR:-$ROOT/build}"
DEPS="$BUILD/deps"
DEPS_SRC="$BUILD/deps-src"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"
JOBS="$(nproc)"

say() { printf '[setup] %s\n' "$*"; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  wine wine64 xvfb xauth x11-utils fonts-liberation fonts-wine
  cmake make nasm googletest dpkg-dev imagemagick python3-ezdxf view3dscene
  ghostscript poppler-utils fp-utils-3.2.2 libchm-bin
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else die "installing packages needs root (run as root or install sudo): $*"; fi
}

# ---- Debian packages ------------------------------------------------------
missing=()
for p in "${PACKAGES[@]}"; do
  st=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$st" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || die "apt-get could not install: ${missing[*]}"
fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || die "x86_64-w64-mingw32-g++-posix is missing after install"
[ -x /usr/lib/wine/wine64 ] || die "wine64 is missing after install (/usr/lib/wine/wine64)"
[ -f /usr/src/googletest/CMakeLists.txt ] || die "GoogleTest sources are missing (/usr/src/googletest)"

# ---- source packages --------------------------------------------------------
have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
ensure_deb_src() {
  have_deb_src && return 0
  say "adding deb-src entries for this machine's Debian suites"
  local out=/etc/apt/sources.list.d/sheet-deb-src.sources tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$tmp"
  elif [ -f /etc/apt/sources.list ]; then
    out=/etc/apt/sources.list.d/sheet-deb-src.list
    sed -n -e 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$tmp"
  fi
  [ -s "$tmp" ] || die "no Debian apt source found to derive a deb-src entry from"
  as_root cp "$tmp" "$out"; rm -f "$tmp"
  as_root apt-get update -qq
}

# The versions of source package $1 that the configured sources list, newest
# first.
source_versions() {
  local v sorted=() i
  for v in $(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u); do
    # Debian's own order (epochs, "~"), newest first.
    for ((i = ${#sorted[@]}; i > 0; i--)); do
      dpkg --compare-versions "$v" gt "${sorted[i-1]}" || break
      sorted[i]=${sorted[i-1]}
    done
    sorted[i]=$v
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# Downloads version $2 of source package $1 into $3; quiet.
download_source() {
  rm -f "$3"/*
  (cd "$3" && apt-get source --download-only -qq "$1=$2" >/dev/null 2>&1)
}

# Unpacks Debian's source package $1 into $DEPS_SRC/$1: the newest version
# the configured sources offer. A mirror can list a version whose files it no
# longer (or not yet) serves: then the package lists are refreshed once and,
# failing that, the newest version that can be downloaded is taken, and the
# script says once which one and why.
fetch_source() {
  local pkg=$1 dir="$DEPS_SRC/$1"
  if [ -f "$dir/.unpacked" ]; then return 0; fi
  ensure_deb_src
  rm -rf "$dir"; mkdir -p "$dir/dl"
  local versions newest v got="" refreshed=0
  versions=$(source_versions "$pkg")
  if [ -z "$versions" ]; then as_root apt-get update -qq; refreshed=1; versions=$(source_versions "$pkg"); fi
  [ -n "$versions" ] || die "the configured sources offer no source package $pkg"
  newest=$(printf '%s\n' "$versions" | head -n 1)
  if download_source "$pkg" "$newest" "$dir/dl"; then
    got=$newest
  elif [ $refreshed = 0 ]; then
    as_root apt-get update -qq
    versions=$(source_versions "$pkg")
    newest=$(printf '%s\n' "$versions" | head -n 1)
  fi
  if [ -z "$got" ]; then
    for v in $versions; do
      if download_source "$pkg" "$v" "$dir/dl"; then got=$v; break; fi
    done
  fi
  [ -n "$got" ] || die "apt-get source $pkg failed for every version the sources offer ($(echo $versions))"
  if [ "$got" = "$newest" ]; then
    say "building $pkg $got, the newest version the configured sources offer"
  else
    say "building $pkg $got: the newest listed version, $newest, cannot be downloaded from the configured sources"
  fi
  local dsc; dsc=$(ls "$dir"/dl/*.dsc | head -n 1)
  (cd "$dir" && dpkg-source --no-check -x "$dsc" src >/dev/null) || die "dpkg-source -x $pkg failed"
  printf '%s\n' "$got" > "$dir/.version"
  touch "$dir/.unpacked"
}

cmake_dep() {  # name, source dir, extra cmake args...
  local name=$1 src=$2; shift 2
  local bdir="$DEPS_SRC/$name/build"
  rm -rf "$bdir"; mkdir -p "$bdir"
  cmake -S "$src" -B "$bdir" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS" -DCMAKE_PREFIX_PATH="$DEPS" -DCMAKE_FIND_ROOT_PATH="$DEPS;/usr/x86_64-w64-mingw32" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$DEPS_SRC/$name/configure.log" 2>&1 \
    || die "configuring $name failed: see $DEPS_SRC/$name/configure.log"
  cmake --build "$bdir" -j "$JOBS" >"$DEPS_SRC/$name/build.log" 2>&1 || die "building $name failed: see $DEPS_SRC/$name/build.log"
  cmake --install "$bdir" >"$DEPS_SRC/$name/install.log" 2>&1 || die "installing $name failed: see $DEPS_SRC/$name/install.log"
}

mkdir -p "$DEPS" "$DEPS_SRC"

# A dependency counts as built when its library is there and its stamp holds
# the options it was built with; anything less is rebuilt from scratch.
built() {  # name, library, options...
  local name=$1 lib=$2; shift 2
  [ -f "$DEPS/lib/$lib" ] && [ "$(cat "$DEPS/.$name.done" 2>/dev/null)" = "$*" ]
}
build_dep() {  # name, source package, library, options...
  local name=$1 pkg=$2 lib=$3; shift 3
  built "$name" "$lib" "$@" && return 0
  rm -f "$DEPS/.$name.done"
  fetch_source "$pkg"
  cmake_dep "$name" "$DEPS_SRC/$pkg/src" "$@"
  printf '%s' "$*" > "$DEPS/.$name.done"
}

JPEG_OPTS=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON)
PNG_OPTS=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DZLIB_USE_STATIC_LIBS=ON)
# libtiff keeps zlib and JPEG, and no other optional codec.
TIFF_OPTS=(-Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-cxx=OFF
  -Dzlib=ON -Djpeg=ON -Dold-jpeg=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF
  -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg12=OFF -DZLIB_USE_STATIC_LIBS=ON
  -DJPEG_LIBRARY="$DEPS/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$DEPS/include")

build_dep jpeg libjpeg-turbo libjpeg.a "${JPEG_OPTS[@]}"
build_dep png libpng1.6 libpng.a "${PNG_OPTS[@]}"
# Some libpng versions install only libpng16.a.
[ -f "$DEPS/lib/libpng.a" ] || cp "$DEPS/lib/libpng16.a" "$DEPS/lib/libpng.a"
build_dep tiff tiff libtiff.a "${TIFF_OPTS[@]}"
grep -q 'JPEG support: .*Support:TRUE' "$DEPS_SRC/tiff/configure.log" 2>/dev/null \
  || [ ! -f "$DEPS_SRC/tiff/configure.log" ] \
  || { rm -f "$DEPS/.tiff.done"; die "libtiff was configured without JPEG support: see $DEPS_SRC/tiff/configure.log"; }
say "dependencies ready in $DEPS"
