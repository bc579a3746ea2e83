#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and prints, as its last
# line, the folder holding index.html.
#
# Installs what it needs with apt (Debian's emscripten with node-acorn,
# chromium and npm for the browser tests, dpkg-dev for source packages), adds
# a deb-src entry for the suite the machine uses when there is none, and
# builds zlib, libzip, tinyxml2, cJSON and libpng for WebAssembly from
# Debian's own source packages, once, into build-web/deps. The baked assets
# come from the host build (build/, configured and built as scripts/run.sh
# does when it is not there yet), and so do the build settings (-DTOVRANA_...
# given to that build: application id, tracking address, pages).
#
# TOVRANA_BUILD_DIR names the host build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build-web
host_build=${TOVRANA_BUILD_DIR:-build}
jobs=$(nproc)

log() { echo "web: $*" >&2; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- packages ---------------------------------------------------------------
bash scripts/setup.sh >&2
need=()
for p in emscripten node-acorn chromium dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  $SUDO apt-get update -q >&2
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}" >&2
fi
# Emscripten's JavaScript tools need acorn; a node that is not Debian's does
# not look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries from Debian's source packages ----------------------------
deps=$web/deps
src=$web/src
mkdir -p "$deps/lib" "$deps/include" "$src"

add_deb_src() {
  apt-get source --print-uris zlib >/dev/null 2>&1 && return 0
  local suite uri
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  uri=$(grep -rhoE "^(deb |URIs: )[^ ]*https?://[^ ]*debian[^ ]*" /etc/apt/sources.list /etc/apt/sources.list.d 2>/dev/null |
    grep -v security | head -1 | sed -E 's/^(deb |URIs: )//')
  uri=${uri:-http://deb.debian.org/debian}
  log "adding a deb-src entry for $uri $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | $SUDO tee /etc/apt/sources.list.d/tovrana-web-src.sources >/dev/null
  $SUDO apt-get update -q >&2
}

# unpack NAME: the source package's tree under $src/NAME (once).
unpack() {
  local name=$1
  if [ ! -d "$src/$name" ]; then
    add_deb_src
    local tmp=$src/.get-$name
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -q "$name" >&2)
    local dir
    dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$dir" "$src/$name"
    rm -rf "$tmp"
  fi
  echo "$src/$name"
}

build_zlib() {
  local d
  d=$(unpack zlib)
  # Its CMakeLists.txt wants a Windows resource file the Debian tarball lacks;
  # its own configure script builds the static library.
  (cd "$d" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$deps" >&2 &&
    emmake make -j "$jobs" libz.a >&2)
  cp "$d/libz.a" "$deps/lib/"
  cp "$d/zlib.h" "$d/zconf.h" "$deps/include/"
}

build_libzip() {
  local d
  d=$(unpack libzip)
  emcmake cmake -S "$d" -B "$d/web" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_OFF_T=TRUE \
    -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include" \
    -DCMAKE_INSTALL_PREFIX="$deps" >&2
  cmake --build "$d/web" -j "$jobs" >&2
  cmake --install "$d/web" >&2
}

build_tinyxml2() {
  local d
  d=$(unpack tinyxml2)
  em++ -O2 -c "$d/tinyxml2.cpp" -o "$d/tinyxml2.o"
  emar rcs "$deps/lib/libtinyxml2.a" "$d/tinyxml2.o"
  cp "$d/tinyxml2.h" "$deps/include/"
}

build_cjson() {
  local d
  d=$(unpack cjson)
  emcc -O2 -c "$d/cJSON.c" -o "$d/cJSON.o"
  emar rcs "$deps/lib/libcjson.a" "$d/cJSON.o"
  mkdir -p "$deps/include/cjson"
  cp "$d/cJSON.h" "$deps/include/cjson/"
}

build_libpng() {
  local d
  d=$(unpack libpng1.6)
  emcmake cmake -S "$d" -B "$d/web" -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include" \
    -DCMAKE_INSTALL_PREFIX="$deps" >&2
  cmake --build "$d/web" -j "$jobs" >&2
  cmake --install "$d/web" >&2
}

for lib in zlib libzip tinyxml2 cjson libpng; do
  if [ ! -f "$deps/.built-$lib" ]; then
    log "building $lib for WebAssembly from its Debian source package"
    "build_$lib"
    touch "$deps/.built-$lib"
  fi
done

# --- the baked assets from the host build -------------------------------------
if [ ! -f "$host_build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S . -B "$host_build" "${gen[@]}" >&2
fi
log "baking the assets in $host_build"
cmake --build "$host_build" -j "$jobs" --target tovrana_assets >&2

# --- the game -----------------------------------------------------------------
# The build settings (application id, tracking address, pages) are the host
# build's, as its cache holds them.
settings=()
for v in TOVRANA_APP_ID TOVRANA_TRACK_URL TOVRANA_QUIT_GAME_URL TOVRANA_RATE_URL TOVRANA_MORE_GAMES_URL; do
  line=$(grep -E "^$v:[A-Z]+=" "$host_build/CMakeCache.txt" || true)
  if [ -n "$line" ]; then settings+=("-D$v=${line#*=}"); fi
done
gen=()
command -v ninja >/dev/null && [ ! -f "$web/game/CMakeCache.txt" ] && gen=(-G Ninja)
emcmake cmake -S web -B "$web/game" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DTOVRANA_WEB_DEPS="$deps" -DTOVRANA_WEB_ASSETS="$(realpath "$host_build")/assets" \
  -DTOVRANA_WEB_SITE="$web/site" "${settings[@]}" >&2
cmake --build "$web/game" -j "$jobs" >&2
echo "$web/site"
