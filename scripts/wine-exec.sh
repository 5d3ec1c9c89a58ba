#!/bin/sh
# Runs a Windows executable under 64-bit Wine; ctest uses it as the
# cross-compiling emulator. WINEPREFIX and DISPLAY come from the caller.
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG="${WINEDEBUG:--all}"
exec /usr/lib/wine/wine64 "$@"
