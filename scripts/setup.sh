#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only those that
# are missing), then configures and builds into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl1.2-dev libx11-dev libcurl4-openssl-dev zlib1g-dev libtinyxml-dev libjsoncpp-dev
  libutfcpp-dev libvorbisidec-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  python3 librsvg2-bin fonts-comfortaa fonts-quicksand libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth x11-utils x11-apps xdotool imagemagick vorbis-tools sox
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
