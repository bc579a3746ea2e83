#!/usr/bin/env bash
# The phone's build path, tried on this machine: the library alone
# (-DTOVRANA_DESKTOP=OFF -DTOVRANA_TOOLS=OFF) configured as a cross build
# whose dependencies are found only in a prefix named by CMAKE_FIND_ROOT_PATH
# (as an engineer stages them for the NDK), and built. SDL, cairo and the
# baker are not in the prefix: the build must not want them. Checks that
# libtovrana.so is made, that what CMake found lies in the prefix, and that
# the library needs no desktop library.
#   library_only_build.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)
prefix=$work/prefix
build=$work/build
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

# The prefix: this machine's headers and libraries of the dependencies, linked in.
multiarch=$(gcc -print-multiarch)
jdk_include=$(dirname "$(readlink -f "$(command -v javac)")")/../include
link() {  # link NAME FROM...: the first FROM that exists becomes prefix/NAME
  local name=$1
  shift
  for from in "$@"; do
    if [ -e "$from" ]; then
      ln -sfn "$from" "$prefix/$name"
      return
    fi
  done
  fail "no $name on this machine (looked at $*)"
}
for h in zlib.h zconf.h zip.h zipconf.h tinyxml2.h png.h pngconf.h pnglibconf.h libpng16 cjson GLES2 KHR; do
  link "include/$h" "/usr/include/$h" "/usr/include/$multiarch/$h"
done
link include/curl "/usr/include/$multiarch/curl" /usr/include/curl
link include/jni.h "$jdk_include/jni.h"
link include/jni_md.h "$jdk_include/linux/jni_md.h"
for l in libz libzip libtinyxml2 libpng16 libcurl libcjson libGLESv2; do
  link "lib/$l.so" "/usr/lib/$multiarch/$l.so" "/usr/lib/$l.so"
done
pc() {  # pc NAME VERSION CFLAGS LIBS
  printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nCflags: -I${prefix}/include%s\nLibs: -L${prefix}/lib %s\n' \
    "$prefix" "$1" "$1" "$2" "$3" "$4" >"$prefix/lib/pkgconfig/$1.pc"
}
pc libzip 1.7.3 "" -lzip
pc tinyxml2 9.0.0 "" -ltinyxml2
pc libcurl 7.88.1 "" -lcurl
pc libcjson 1.7.15 " -I\${prefix}/include/cjson" -lcjson

cat >"$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $(uname -m))
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_FIND_ROOT_PATH "$prefix")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
cmake -S "$src" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DTOVRANA_DESKTOP=OFF -DTOVRANA_TOOLS=OFF >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log"; fail "the library-only configure"; }
cmake --build "$build" --target tovrana_shared -j "${TOVRANA_BUILD_JOBS:-4}" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; fail "building libtovrana.so"; }

library=$build/jni/libtovrana.so
[ -f "$library" ] || fail "no $library"
cache=$build/CMakeCache.txt
for option in TOVRANA_DESKTOP TOVRANA_TOOLS TOVRANA_TESTS TOVRANA_BENCH; do
  grep -q "^$option:BOOL=OFF" "$cache" || fail "$option is not off: $(grep "^$option:" "$cache")"
done
for found in ZLIB_INCLUDE_DIR PNG_PNG_INCLUDE_DIR TOVRANA_GLES2_LIBRARY TOVRANA_JNI_INCLUDE; do
  value=$(sed -n "s/^$found:[A-Z]*=//p" "$cache")
  case "$value" in
    "$prefix"/*) ;;
    *) fail "$found was found outside the prefix: $value" ;;
  esac
done
targets=$(cmake --build "$build" --target help 2>/dev/null || true)
echo "$targets" | grep -qE 'tovrana_baker|tovrana_sim|(^|[^_])tovrana(:| )' && fail "a host tool or the desktop program is a target"
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
for desktop in SDL2 SDL2_mixer cairo freetype; do
  case " $needed" in *" lib$desktop"*) fail "libtovrana.so needs lib$desktop ($needed)" ;; esac
done
echo "library-only build: $(basename "$library") needs $needed"
