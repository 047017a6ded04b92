#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs apt-get only when something is missing, so repeated runs cost nothing.
set -euo pipefail

# What building and testing cannot do without.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins qt6-image-formats-plugins
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev
  libpugixml-dev zlib1g-dev libminizip-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core fonts-wqy-zenhei python3-xlwt python3
  iproute2 openssl libssl-dev
  # the install test: the installed Orvane's window (xdotool, xwd) and the
  # Debian package (dpkg-shlibdeps and file, which cpack runs)
  xdotool x11-apps file dpkg-dev
)
# Flash: the helper's Qt WebEngine (its runtime comes from npm, below) and
# Haxe for the word-art and Flash background movies. Installed when they can
# be; without them the build leaves the helper or the movies out (CMake says
# so) and the tests that need them are skipped.
FLASH_PACKAGES=(qt6-webengine-dev haxe)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t missing < <(missing_of "${PACKAGES[@]}")
mapfile -t missing_flash < <(missing_of "${FLASH_PACKAGES[@]}")
# npm installs the Flash runtime at build time. Debian's npm conflicts with a
# Node.js installed from elsewhere, so Debian's is taken only when there is
# no npm at all.
if ! command -v npm >/dev/null 2>&1; then
  missing_flash+=(nodejs npm)
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages need root: run as root or install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ((${#missing_flash[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Not installed (needs root): ${missing_flash[*]}; Flash is built without what they give and" \
      "its tests are skipped" >&2
  else
    echo "Installing: ${missing_flash[*]}"
    export DEBIAN_FRONTEND=noninteractive
    ((${#missing[@]})) || apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing_flash[@]}" ||
      echo "Could not install ${missing_flash[*]}; Flash is built without what they give and its tests are" \
        "skipped" >&2
  fi
fi
