#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the asset baking and the
# desktop build need. Costs nothing when all of them are present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build git
  zlib1g-dev libzip-dev libtinyxml2-dev libcurl4-openssl-dev libcjson-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libfreetype-dev
  fonts-noto-color-emoji fonts-dejavu-core
  zip unzip xvfb xauth python3
  dpkg-dev desktop-file-utils lintian appstream
  clang-14 libclang-rt-14-dev clang-format-14
  openjdk-17-jdk-headless
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
