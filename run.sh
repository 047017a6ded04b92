#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Orvane, under Xvfb
# when there is no display.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"

if [[ ! -x "$BUILD_DIR/bin/orvane" ]]; then
  echo "This build has no Orvane yet; it built the Tivrel SDK (libtivrel.so) and runs its C example:"
  exec "$BUILD_DIR/bin/tivrel_c_client"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # A virtual display: the one that an earlier ./run.sh started, while it
  # runs (so that a second start shows its notice next to the running Orvane),
  # else a new one on a free display number.
  XVFB_STATE="$BUILD_DIR/xvfb-display"
  if [[ -f "$XVFB_STATE" ]] && read -r n pid <"$XVFB_STATE" && kill -0 "$pid" 2>/dev/null &&
     [[ -S "/tmp/.X11-unix/X$n" ]]; then
    export DISPLAY=":$n"
  else
    n=99
    while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$XVFB_STATE"' EXIT
    for _ in $(seq 100); do [[ -S "/tmp/.X11-unix/X$n" ]] && break; sleep 0.1; done
    echo "$n $xvfb_pid" >"$XVFB_STATE"
    export DISPLAY=":$n"
  fi
  # Nobody answers a box on a virtual display: the notice of a second start
  # closes itself after a while (its text also goes to the terminal).
  export ORVANE_NOTICE_TIMEOUT_MS=${ORVANE_NOTICE_TIMEOUT_MS:-5000}
  status=0
  "$BUILD_DIR/bin/orvane" "$@" || status=$?
  exit "$status"
fi
exec "$BUILD_DIR/bin/orvane" "$@"
