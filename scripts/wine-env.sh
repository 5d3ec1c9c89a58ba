# Sourced by the run and test scripts: an X display and a prepared Wine
# prefix inside the build tree, with a running wineserver.
#   sheet_wine_up PREFIX    starts Xvfb if no display is set, prepares PREFIX
#   sheet_wine_down         stops the wineserver and the Xvfb it started

SHEET_XVFB_PID=""

sheet_wine_up() {
  mkdir -p "$1"
  WINEPREFIX="$(cd "$1" && pwd)"   # Wine wants an absolute path
  export WINEPREFIX
  export WINEDEBUG=-all
  export WINELOADER=/usr/lib/wine/wine64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 120); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      SHEET_XVFB_PID=$!
      # Two runs started together can pick the same number: the display is
      # ours only when its lock names our server (the other one gives up),
      # or the two runs would share one desktop and take each other's input.
      local i owner ours=0
      for i in $(seq 1 50); do
        kill -0 "$SHEET_XVFB_PID" 2>/dev/null || break
        owner="$(tr -d ' \n' 2>/dev/null < "/tmp/.X$n-lock" || true)"
        if [ "$owner" = "$SHEET_XVFB_PID" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
          ours=1
          break
        fi
        sleep 0.1
      done
      if [ "$ours" = 1 ]; then
        export DISPLAY=":$n"
        break
      fi
      kill "$SHEET_XVFB_PID" 2>/dev/null || true
      wait "$SHEET_XVFB_PID" 2>/dev/null || true
      SHEET_XVFB_PID=""
    done
    [ -n "${DISPLAY:-}" ] || { echo "error: could not start Xvfb" >&2; return 1; }
  fi
  # A prefix is usable only when its set-up finished (stamp) and it still
  # starts; anything else is made again from scratch.
  local stamp="$WINEPREFIX/.sheet-prefix-ready"
  if [ -f "$stamp" ]; then
    wineserver -p </dev/null >/dev/null 2>&1 || true
    if ! timeout 60 /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1; then
      echo "[wine] the prefix $WINEPREFIX does not start; making it again"
      wineserver -k </dev/null >/dev/null 2>&1 || true
      rm -rf "$WINEPREFIX"
    fi
  else
    wineserver -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$stamp" ]; then
    echo "[wine] preparing the prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 300 /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1 || { echo "error: wineboot failed" >&2; return 1; }
    local reg=/usr/lib/wine/wine64
    $reg reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1
    $reg reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f </dev/null >/dev/null 2>&1
    $reg reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1 || true
    touch "$stamp"
  fi
  # Window captions draw their buttons with Marlett and dialogs use Tahoma;
  # Debian's fonts-wine puts them where a prefix of ours does not look.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma*.ttf; do
    if [ -f "$font" ] && [ ! -f "$fonts/$(basename "$font")" ]; then cp "$font" "$fonts/"; fi
  done
  # With no window manager (our own Xvfb) unmanaged windows close without a
  # 2 s wait; on a real display the window manager must move, decorate and
  # focus them, so they stay managed.
  local managed=Y
  [ -n "$SHEET_XVFB_PID" ] && managed=N
  if [ "$(cat "$WINEPREFIX/.sheet-managed" 2>/dev/null)" != "$managed" ]; then
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f \
      </dev/null >/dev/null 2>&1 || { echo "error: could not set Managed=$managed in $WINEPREFIX" >&2; return 1; }
    printf '%s' "$managed" > "$WINEPREFIX/.sheet-managed"
  fi
  # The server runs detached from our pipes, or ctest would wait on it.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1 || true
}

sheet_wine_down() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  if [ -n "$SHEET_XVFB_PID" ]; then
    kill "$SHEET_XVFB_PID" 2>/dev/null || true
    wait "$SHEET_XVFB_PID" 2>/dev/null || true
    SHEET_XVFB_PID=""
  fi
}
