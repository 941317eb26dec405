# Sourced by the scripts that run Windows programs: one Xvfb display at 24-bit depth,
# one prepared wine prefix and one persistent wineserver for the whole run.
# Call vq_wine_start (it fails when the display does not come up), then vq_wine_stop
# (the caller's EXIT trap does it). vq_wine_stop ends only what vq_wine_start started.

VQ_WINE64=/usr/lib/wine/wine64
VQ_WINESERVER=/usr/lib/wine/wineserver

# Starts Xvfb on a free display and waits up to 10 s for its socket.
vq_start_display() {
  local n=$((90 + RANDOM % 400))
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  VQ_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    kill -0 "$VQ_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "wine-env: Xvfb did not come up on display :$n within 10 s" >&2
  kill "$VQ_XVFB_PID" 2>/dev/null
  wait "$VQ_XVFB_PID" 2>/dev/null
  unset VQ_XVFB_PID
  return 1
}

vq_wine_start() {
  local root="$1"
  export WINEPREFIX="${VQ_WINEPREFIX:-$root/build/wineprefix}"
  export WINEARCH=win64
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="

  if [ -z "${DISPLAY:-}" ] || [ -n "${VQ_OWN_DISPLAY:-}" ]; then
    vq_start_display || return 1
  fi

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: preparing $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$VQ_WINE64" wineboot --init >/dev/null 2>&1 || true
    "$VQ_WINESERVER" -w
  fi
  # Exit status 2: a server already runs for this prefix; it belongs to someone else.
  VQ_WINESERVER_OWNED=
  if "$VQ_WINESERVER" -p; then VQ_WINESERVER_OWNED=1; fi
  # The first start after the server is up loads the prefix; later ones are quick.
  "$VQ_WINE64" cmd /c exit >/dev/null 2>&1 || true
}

vq_wine_stop() {
  if [ -n "${VQ_WINESERVER_OWNED:-}" ]; then
    "$VQ_WINESERVER" -k >/dev/null 2>&1 || true
    VQ_WINESERVER_OWNED=
  fi
  if [ -n "${VQ_XVFB_PID:-}" ]; then
    kill "$VQ_XVFB_PID" 2>/dev/null || true
    wait "$VQ_XVFB_PID" 2>/dev/null || true
    unset VQ_XVFB_PID
  fi
}
