# Sourced by the scripts that run Windows programs: one Xvfb display at 24-bit depth,
# one prepared wine prefix and one persistent wineserver for the whole run.
# Call vq_wine_start, then vq_wine_stop (the caller's EXIT trap does it).

VQ_WINE64=/usr/lib/wine/wine64

vq_wine_start() {
  local root="$1"
  export WINEPREFIX="${VQ_WINEPREFIX:-$root/build/wineprefix}"
  export WINEARCH=win64
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="

  if [ -z "${DISPLAY:-}" ] || [ -n "${VQ_OWN_DISPLAY:-}" ]; then
    local n=$((90 + RANDOM % 400))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VQ_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
  fi

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: preparing $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$VQ_WINE64" wineboot --init >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w
  fi
  /usr/lib/wine/wineserver -p
  # The first start after the server is up loads the prefix; later ones are quick.
  "$VQ_WINE64" cmd /c exit >/dev/null 2>&1 || true
}

vq_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ -n "${VQ_XVFB_PID:-}" ]; then
    kill "$VQ_XVFB_PID" 2>/dev/null || true
    wait "$VQ_XVFB_PID" 2>/dev/null || true
  fi
}
