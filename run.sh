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
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD_DIR/bin/orvane" "$@"
fi
exec "$BUILD_DIR/bin/orvane" "$@"
